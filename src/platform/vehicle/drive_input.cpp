/*
 * Merges the latest request of each source into one and moves the applied input towards it at
 * limited rates. set() cleans and stores a source's request, requested() combines them, and step()
 * advances applied_ by one time step. A request stays in force until its source sets another or
 * clear() empties them all.
 */
#include "platform/vehicle/drive_input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Stops exactly at the target, however large the step.
float toward(float value, float target, float rate_up, float rate_down, float dt) {
    if (target > value) return std::min(target, value + rate_up * dt);
    return std::max(target, value - rate_down * dt);
}

float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void DriveInputRamp::set(DriveSource source, const DriveInput& input) {
    DriveInput& slot = sources_[static_cast<std::size_t>(source)];
    slot.throttle = clamp01(input.throttle);
    slot.brake = clamp01(input.brake);
    slot.steer = std::isfinite(input.steer) ? std::clamp(input.steer, -1.0f, 1.0f) : 0.0f;
    slot.handbrake = input.handbrake;
}

DriveInput DriveInputRamp::requested() const {
    DriveInput out;
    for (const DriveInput& s : sources_) {
        out.throttle = std::max(out.throttle, s.throttle);
        out.brake = std::max(out.brake, s.brake);
        out.steer += s.steer;
        out.handbrake = out.handbrake || s.handbrake;
    }
    // Clamped after the whole sum, so the order of sources does not matter: 1 + 1 - 1 gives 1, not
    // 0.
    out.steer = std::clamp(out.steer, -1.0f, 1.0f);
    return out;
}

const DriveInput& DriveInputRamp::step(float dt) {
    DriveInput want = requested();
    applied_.throttle =
        toward(applied_.throttle, want.throttle, rates.throttle_up, rates.throttle_down, dt);
    applied_.brake = toward(applied_.brake, want.brake, rates.brake_up, rates.brake_down, dt);
    // Turning further out is slower than letting the wheel come back, and crossing the centre
    // first comes back at the faster rate.
    float s = applied_.steer;
    // From -0.5 towards 1 the signs differ, so steer_back applies: at 6 per second, 0.02 s gives
    // -0.38.
    bool outward = std::abs(want.steer) > std::abs(s) && (s == 0 || (want.steer > 0) == (s > 0));
    float rate = outward ? rates.steer_out : rates.steer_back;
    applied_.steer = toward(s, want.steer, rate, rate, dt);
    applied_.handbrake = want.handbrake;
    return applied_;
}

void DriveInputRamp::clear() {
    sources_.fill(DriveInput{});
    applied_ = DriveInput{};
}

}  // namespace engine
