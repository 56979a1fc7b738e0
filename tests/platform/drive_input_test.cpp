/*
 * Checks how driving requests from several sources become the controls actually applied. Each
 * source stores its own request, brought into range as it is set, and the requests are combined
 * into one. Stepping then moves the applied values towards that combination at limited rates, so a
 * test has to step before it sees any effect.
 */
#include "platform/vehicle/drive_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::DriveInput;
using engine::DriveInputRamp;
using engine::DriveSource;

DriveInput make(float throttle, float brake, float steer, bool handbrake = false) {
    return {throttle, brake, steer, handbrake};
}

TEST(DriveInputRamp, PedalsRiseAndFallAtTheirRatesNotAtOnce) {
    DriveInputRamp ramp;
    ramp.set(DriveSource::Keyboard, make(1, 0, 0));
    ramp.step(0.1f);
    // Full throttle gives 0.4 after 0.1 s, a rate of 4 per second. The release below falls at the
    // same rate, from 1 to 0.6.
    EXPECT_NEAR(ramp.applied().throttle, 0.4f, 1e-5);
    for (int i = 0; i < 10; ++i) ramp.step(0.1f);
    EXPECT_EQ(ramp.applied().throttle, 1);
    ramp.set(DriveSource::Keyboard, make(0, 0, 0));
    ramp.step(0.1f);
    EXPECT_NEAR(ramp.applied().throttle, 0.6f, 1e-5);
}

TEST(DriveInputRamp, SteeringReturnsFasterThanItTurnsOutAndCrossesTheCentre) {
    DriveInputRamp ramp;
    ramp.set(DriveSource::Touch, make(0, 0, 1));
    ramp.step(0.1f);
    EXPECT_NEAR(ramp.applied().steer, 0.22f, 1e-5);
    for (int i = 0; i < 10; ++i) ramp.step(0.1f);
    ramp.set(DriveSource::Touch, make(0, 0, -1));
    ramp.step(0.1f);
    // Going from 1 to 0.4 in 0.1 s is 6 per second, against 2.2 per second when turning out.
    EXPECT_NEAR(ramp.applied().steer, 0.4f, 1e-5);  // back towards the centre, fast
    for (int i = 0; i < 2; ++i) ramp.step(0.1f);
    EXPECT_LT(ramp.applied().steer, 0);
    // Keeping the fast rate past the centre would give 0.4, -0.2, -0.8, so this bound requires the
    // slower rate on the far side.
    EXPECT_GT(ramp.applied().steer, -0.5f);
}

TEST(DriveInputRamp, SourcesCombine) {
    DriveInputRamp ramp;
    ramp.set(DriveSource::Keyboard, make(0.5f, 0, 0.7f));
    ramp.set(DriveSource::Touch, make(1, 0.3f, 0.6f, true));
    ramp.set(DriveSource::Autopilot, make(0, 0, -0.2f));
    DriveInput r = ramp.requested();
    EXPECT_EQ(r.throttle, 1);
    EXPECT_FLOAT_EQ(r.brake, 0.3f);
    EXPECT_FLOAT_EQ(r.steer, 1);  // 0.7 + 0.6 - 0.2 clamped
    EXPECT_TRUE(r.handbrake);
    ramp.clear();
    EXPECT_EQ(ramp.requested(), DriveInput{});
    EXPECT_EQ(ramp.applied(), DriveInput{});
}

TEST(DriveInputRamp, OutOfRangeAndNotANumberAreTamed) {
    DriveInputRamp ramp;
    float nan = std::numeric_limits<float>::quiet_NaN();
    ramp.set(DriveSource::Autopilot, make(7, -3, nan));
    // A NaN is stored as 0. Had it been kept, this comparison would fail, since NaN equals
    // nothing. Pedals are held to 0 to 1 and steering to -1 to 1.
    EXPECT_EQ(ramp.source(DriveSource::Autopilot), make(1, 0, 0));
    ramp.set(DriveSource::Autopilot, make(nan, 2, -9));
    EXPECT_EQ(ramp.source(DriveSource::Autopilot), make(0, 1, -1));
}

}  // namespace
