#pragma once

#include <array>
#include <cstddef>

namespace engine {

// What a driver asks of the bus: pedals from 0 to 1, steering from -1 (full left) to +1 (full
// right). The brake pedal also reverses once the bus stands (see vehicle_drive.h). Every way of
// driving (keyboard, on-screen wheel or buttons, a game pad, the autopilot) produces one of these.
struct DriveInput {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    bool handbrake = false;

    friend bool operator==(const DriveInput&, const DriveInput&) = default;
};

// Where a DriveInput comes from. Each source keeps its own latest request until it changes it.
enum class DriveSource : std::size_t { Keyboard, Touch, Gamepad, Autopilot, Count };

// Gathers the sources into one request and moves the applied input towards it at pedal and
// steering speeds, so a key press feels like a foot on a pedal and not a switch.
class DriveInputRamp {
  public:
    struct Rates {  // units per second
        float throttle_up = 4.0f, throttle_down = 4.0f;
        float brake_up = 3.0f, brake_down = 6.0f;
        float steer_out = 2.2f, steer_back = 6.0f;
    };

    void set(DriveSource source, const DriveInput& input);
    const DriveInput& source(DriveSource s) const { return sources_[static_cast<std::size_t>(s)]; }
    // The sources combined: the stronger pedal of any source, steering summed and clamped,
    // the handbrake if any source pulls it.
    DriveInput requested() const;
    // Advances the applied input by `dt` seconds towards the request.
    const DriveInput& step(float dt);
    const DriveInput& applied() const { return applied_; }
    // Lets go of everything at once (a reset, a frozen bus).
    void clear();

    Rates rates;

  private:
    std::array<DriveInput, static_cast<std::size_t>(DriveSource::Count)> sources_{};
    DriveInput applied_{};
};

}  // namespace engine
