// How each bus of the fleet drives, measured as a player meets it: the arrow keys held and let go
// on a headless bus, its speedometer and its path read frame by frame (game time, 60 frames a
// second). The figures are what the garage's bars are drawn from.
#include "content/bus_handling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "content/bus_fleet.h"
#include "platform/physics/colliders.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "support/bus_on_ground.h"
#include "support/test_engine.h"

namespace {

using engine::Gear;
using engine::SceneObject;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60;

// Open ground, bus `index` at the origin facing +z (north), the driver's keyboard.
struct Bus {
    explicit Bus(int index, std::function<void(engine::Scene&)> extra = {}, Vec3 at = {},
                 float heading = 0) {
        game.start([this, index, extra](engine::Scene& s) {
            body = &testing_support::bus_on_flat_ground(s, index);
            for (int tile = 1; tile < 4; ++tile) {  // room for a long straight to the north
                auto& field = s.create("Field");
                field.add<engine::BoxCollider>().set_size({400, 1, 400});
                field.set_position({0, -0.5f, 400.0f * static_cast<float>(tile)});
            }
            auto& hud = s.create("mainController");
            hud.add<engine::DriveControls>().vehicle =
                engine::Ref<engine::Vehicle>(body->get<engine::Vehicle>());
            if (extra) extra(s);
        });
        if (at.x != 0 || at.z != 0 || heading != 0) {
            body->set_position(body->position() + at);
            body->set_rotation(engine::Quat::euler(0, heading, 0));
        }
        game.seconds(3);  // on its springs
    }
    engine::Vehicle& vehicle() { return *body->get<engine::Vehicle>(); }
    float kmh() { return vehicle().forward_speed_kmh(); }
    void key(const char* k, bool down) { game->input().queue_key(k, down); }
    void frame() { game.frames(1); }
    // Frames until `done` holds, at most `limit` seconds; the seconds taken (or the limit).
    template <class Done>
    double until(Done done, double limit) {
        int n = 0;
        const int most = static_cast<int>(limit / kFrame);
        while (!done() && n < most) {
            frame();
            ++n;
        }
        return n * kFrame;
    }
    // With the accelerator tapped as a player does, holds about `kmh` for `s` seconds.
    void cruise(float target, double s, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) {
            key("up", kmh() < target);
            frame();
            if (each) each();
        }
        key("up", false);
    }
    Vec3 forward() { return body->rotation() * Vec3{0, 0, 1}; }
    // The box's four corners on the ground.
    std::array<Vec3, 4> corners() {
        const auto& t = vehicle().tuning;
        std::array<Vec3, 4> out;
        int k = 0;
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f})
                out[k++] = body->position() +
                           body->rotation() * Vec3{sx * t.body_size.x, 0, sz * t.body_size.z};
        return out;
    }

    testing_support::TestEngine game;
    SceneObject* body = nullptr;
};

// A solid box standing on the ground, as the level data builds kerbs, verges and walls.
void solid(engine::Scene& s, const char* tag, Vec3 centre, Vec3 size, float heading = 0) {
    auto& o = s.create(tag);
    o.tag = tag;
    o.set_position(centre);
    o.set_rotation(engine::Quat::euler(0, heading, 0));
    o.add<engine::BoxCollider>().set_size(size);
}

// 0 to 30 km/h with the up arrow held, top speed after a long straight, engine braking from 40
// to 15 km/h with the keys let go, the moment reverse engages with the down arrow held, the
// wheels back to centre after a turn.
content::BusHandling measure_straight(int index) {
    content::BusHandling m;
    Bus b(index);
    b.key("up", true);
    m.to_30_s = b.until([&] { return b.kmh() >= 30; }, 30);
    b.until([] { return false; }, 30);
    m.top_kmh = b.kmh();
    b.key("up", false);
    b.until([&] { return b.kmh() <= 40; }, 30);
    m.coast_40_15_s = b.until([&] { return b.kmh() <= 15; }, 30);
    // Still rolling forward: the down arrow brakes, then reverses.
    b.key("down", true);
    b.until([&] { return std::abs(b.kmh()) < engine::VehicleDynamics::standing_kmh; }, 30);
    m.reverse_after_stand_s =
        b.until([&] { return b.vehicle().gear() == Gear::Reverse && b.kmh() < -1; }, 10);
    b.until([] { return false; }, 20);
    m.reverse_kmh = -b.kmh();
    b.key("down", false);
    b.until([&] { return b.vehicle().speed_kmh() < 0.5f; }, 20);
    // Turning at 20 km/h, then the right arrow let go.
    b.cruise(20, 3);
    b.key("right", true);
    b.cruise(20, 1.5);
    b.key("right", false);
    m.centre_s =
        b.until([&] { return std::abs(b.vehicle().dynamics()->steering_degrees()) < 0.5f; }, 5);
    return m;
}

// The tightest circle the bus holds at 30 km/h with full lock (turning right), and how hard its
// tyres hold a flat-out full-lock circle (sideways acceleration in g).
void measure_circles(int index, content::BusHandling& m) {
    {
        Bus b(index);
        b.cruise(30, 8);
        b.key("right", true);
        b.cruise(30, 4);  // into the steady circle
        Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
        b.cruise(30, 12, [&] {
            Vec3 p = b.body->position();
            lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
        });
        m.radius_30_m = ((hi.x - lo.x) + (hi.z - lo.z)) / 4;
    }
    {
        Bus b(index);
        b.key("up", true);
        b.key("right", true);
        b.until([] { return false; }, 25);
        double g = 0;
        int n = 0;
        for (int i = 0; i < 300; ++i) {
            Vec3 before = b.forward();
            b.frame();
            Vec3 after = b.forward();
            float turn =
                std::asin(std::clamp(before.z * after.x - before.x * after.z, -1.0f, 1.0f));
            g += (b.vehicle().speed_kmh() / 3.6) * (turn / kFrame) / 9.81;
            ++n;
        }
        m.circle_g = static_cast<float>(g / n);
    }
}

content::BusHandling measure(int index) {
    content::BusHandling m = measure_straight(index);
    measure_circles(index, m);
    return m;
}

std::string describe(const content::BusHandling& m) {
    std::ostringstream o;
    o << "0-30 " << m.to_30_s << " s, top " << m.top_kmh << " km/h, coast 40-15 " << m.coast_40_15_s
      << " s, reverse after " << m.reverse_after_stand_s << " s (to " << m.reverse_kmh
      << " km/h), centre " << m.centre_s << " s, circle at 30 " << m.radius_30_m
      << " m, flat-out circle " << m.circle_g << " g";
    return o.str();
}

TEST(BusHandling, EveryBusMeetsTheDriversTargetsAndTheGarageShowsWhatItMeasures) {
    const auto& fleet = content::bus_fleet();
    std::array<content::BusHandling, content::kFleetSize> measured;
    for (int k = 0; k < content::kFleetSize; ++k) {
        measured[k] = measure(k);
        const content::BusHandling& m = measured[k];
        SCOPED_TRACE(testing::Message() << "bus " << k << ": " << describe(m));
        std::cout << "bus " << k << " " << fleet[k].name << ": " << describe(m) << "\n";
        if (k == 0) {
            EXPECT_LE(m.to_30_s, 4.0);
            EXPECT_GE(m.top_kmh, 50);
            EXPECT_LE(m.top_kmh, 70);
        }
        EXPECT_LE(m.to_30_s, 4.5);
        EXPECT_LE(m.coast_40_15_s, 5.0);
        EXPECT_LE(m.reverse_after_stand_s, 0.5);
        EXPECT_GE(m.reverse_kmh, 8);
        EXPECT_LE(m.centre_s, 0.3);
        // The fleet's record of its figures, which the garage's bars are drawn from, is what the
        // bus does.
        const content::BusHandling& noted = fleet[k].handling;
        EXPECT_NEAR(m.to_30_s, noted.to_30_s, 0.1);
        EXPECT_NEAR(m.top_kmh, noted.top_kmh, 1.0f);
        EXPECT_NEAR(m.coast_40_15_s, noted.coast_40_15_s, 0.1);
        EXPECT_NEAR(m.reverse_after_stand_s, noted.reverse_after_stand_s, 0.05);
        EXPECT_NEAR(m.reverse_kmh, noted.reverse_kmh, 1.0f);
        EXPECT_NEAR(m.centre_s, noted.centre_s, 0.05);
        EXPECT_NEAR(m.radius_30_m, noted.radius_30_m, 0.4f);
        EXPECT_NEAR(m.circle_g, noted.circle_g, 0.02f);
        EXPECT_EQ(fleet[k].bars[0], content::speed_bar(m.top_kmh));
        EXPECT_EQ(fleet[k].bars[2], content::grip_bar(m.circle_g));
    }
    // The bars tell the buses apart as they drive: a longer speed bar is a faster bus, a longer
    // grip bar one that corners harder.
    for (int k = 1; k < content::kFleetSize; ++k) {
        const auto& a = fleet[k - 1];
        const auto& b = fleet[k];
        if (a.bars[0] < b.bars[0]) {
            EXPECT_LT(measured[k - 1].top_kmh + 5, measured[k].top_kmh);
        }
        if (a.bars[2] < b.bars[2]) {
            EXPECT_LT(measured[k - 1].circle_g + 0.03f, measured[k].circle_g);
        }
    }
}

// A city junction: streets 20 m kerb to kerb crossing at `junction`. Coming up the right half of
// the street at 30 km/h and turning right at full lock from the best moment, the bus's whole
// body stays on the road and ends in the right half of the cross street. Returns where the
// turn began (metres before the junction's middle) or nothing.
std::optional<float> corner_at_30(int index) {
    const Vec3 junction{0, 0, 100};
    const float half = 10;
    for (float turn_in = -26; turn_in <= -6; turn_in += 1) {
        Bus b(index, {}, {5, 0, 0});
        bool on_road = true, turned = false;
        auto check = [&] {
            for (Vec3 c : b.corners()) {
                const Vec3 d = c - junction;
                if (std::abs(d.x) > half && std::abs(d.z) > half) on_road = false;
            }
        };
        int frames = 0;
        while (b.body->position().z < junction.z + turn_in && frames++ < 60 * 40) {
            b.key("up", b.kmh() < 30);
            b.frame();
        }
        b.key("right", true);
        for (int i = 0; i < 60 * 8 && on_road; ++i) {
            b.key("up", b.kmh() < 30);
            b.frame();
            check();
            if (b.forward().x > 0.99f) {
                b.key("right", false);
                turned = true;
            }
            if (b.body->position().x > junction.x + 30) break;
        }
        const float z = b.body->position().z - junction.z;
        if (on_road && turned && z < 0 && z > -half) return turn_in;
    }
    return std::nullopt;
}

TEST(BusHandling, EveryBusTakesACityCornerAtThirtyOnFullLockWithoutLeavingTheRoad) {
    for (int k = 0; k < content::kFleetSize; ++k) {
        SCOPED_TRACE(testing::Message() << "bus " << k);
        auto turn_in = corner_at_30(k);
        EXPECT_TRUE(turn_in.has_value());
        if (turn_in) std::cout << "bus " << k << " turns in " << -*turn_in << " m before\n";
    }
}

// The kerbs and verges buses may not cross are low walls ("restriction", 0.9 m high): met at a
// slant the bus scrapes along and is slowed, never held; met head on, the down arrow alone backs
// it away, as it does from a building's wall.
TEST(BusHandling, KerbsSlowTheBusWithoutTrappingItAndTheReverseKeyBacksOffAWall) {
    for (int k = 0; k < content::kFleetSize; ++k) {
        SCOPED_TRACE(testing::Message() << "bus " << k);
        {
            // The verge runs north along x = 4; the bus heads 20 degrees east of north at it.
            Bus b(
                k,
                [](engine::Scene& s) {
                    solid(s, "restriction", {4, 0.45f, 60}, {0.5f, 0.9f, 120});
                },
                {}, 20);
            b.cruise(25, 2);
            b.key("up", true);
            float slowest = 1e9f;
            for (int i = 0; i < 60 * 6; ++i) {
                b.frame();
                if (b.body->position().z > 15) slowest = std::min(slowest, b.vehicle().speed_kmh());
            }
            b.key("up", false);
            EXPECT_LT(b.body->position().x, 4);      // kept off the verge's far side
            EXPECT_GT(b.body->position().z, 30);     // and carried on along it
            EXPECT_GT(b.vehicle().speed_kmh(), 20);  // still on the move
            EXPECT_LT(slowest, 24);                  // but slowed
        }
        for (float heading : {0.0f, 25.0f}) {
            SCOPED_TRACE(testing::Message() << "into the wall at " << heading << " degrees");
            Bus b(
                k,
                [](engine::Scene& s) {
                    solid(s, "Building", {0, 10, 30}, {40, 20, 1});
                },
                {}, heading);
            b.key("up", true);
            b.until([] { return false; }, 6);  // into it, and pressing on
            b.key("up", false);
            const float pinned = b.body->position().z;
            b.key("down", true);
            b.until([] { return false; }, 3);
            b.key("down", false);
            EXPECT_EQ(b.vehicle().gear(), Gear::Reverse);
            EXPECT_LT(b.body->position().z, pinned - 4);
        }
    }
}

}  // namespace
