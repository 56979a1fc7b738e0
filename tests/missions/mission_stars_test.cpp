// How a won run is rated in stars, and how the children's ride is judged from the bus's motion.
#include "missions/mission_stars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "missions/ride_comfort.h"

namespace {

using mission_stars::Miss;

// Builds a Run from bare values so that each table row fits on a line. The order matters: limit
// follows taken and hard follows children, and each pair shares a type, so swapped arguments would
// still compile.
mission_stars::Run run(float taken, float limit, int hits, bool children, bool hard, int red) {
    mission_stars::Run r;
    r.seconds_taken = taken;
    r.time_limit = limit;
    r.hits = hits;
    r.carried_children = children;
    r.hard_ride = hard;
    r.red_lights_run = red;
    return r;
}

// A run starts from three stars and loses one for each missed aim, but a win never drops below
// one: two misses leave 1, and so do all four.
TEST(MissionStarsRating, EachMissedAimCostsAStarAndAWinKeepsOne) {
    struct Case {
        const char* what;
        mission_stars::Run run;
        int stars;
        // Compared as a whole vector, so the order counts too: Time, Hits, Comfort, RedLight.
        std::vector<Miss> missed;
    };
    // The time aim is three quarters of the limit, inclusive: 0.75 * 180 = 135 keeps the star and
    // 135.1 loses it. A limit of 0 drops the aim. A NaN time has to count as late, although a
    // plain "greater than" test on it would be false.
    const Case cases[] = {
        {"quick and clean", run(64, 180, 0, true, false, 0), 3, {}},
        {"exactly three quarters of the limit", run(135, 180, 0, true, false, 0), 3, {}},
        {"a moment over three quarters", run(135.1f, 180, 0, true, false, 0), 2, {Miss::Time}},
        {"one hit", run(64, 180, 1, true, false, 0), 2, {Miss::Hits}},
        {"a hard ride with children", run(64, 180, 0, true, true, 0), 2, {Miss::Comfort}},
        {"a hard ride with no child aboard", run(64, 180, 0, false, true, 0), 3, {}},
        {"a red light", run(64, 180, 0, true, false, 1), 2, {Miss::RedLight}},
        {"slow and with hits", run(170, 180, 3, false, false, 0), 1, {Miss::Time, Miss::Hits}},
        {"everything missed still wins one",
         run(179, 180, 9, true, true, 2),
         1,
         {Miss::Time, Miss::Hits, Miss::Comfort, Miss::RedLight}},
        {"a level with no limit to beat", run(900, 0, 0, false, false, 0), 3, {}},
        {"a clock that never ran", run(std::nanf(""), 180, 0, false, false, 0), 2, {Miss::Time}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const mission_stars::Result r = mission_stars::rate(c.run);
        EXPECT_EQ(r.stars, c.stars);
        EXPECT_EQ(r.missed, c.missed);
    }
}

// Times are cut to whole seconds, not rounded, and held at zero from below: 65.9 reads 1:05 and -3
// reads 0:00. The text quotes the full limit, not the three quarters that rate() asks for.
TEST(MissionStarsRating, TheResultPanelSaysWhatCostEachStar) {
    struct Case {
        Miss miss;
        mission_stars::Run run;
        const char* words;
    };
    const Case cases[] = {
        {Miss::Time, run(190, 240, 0, false, false, 0), "Took 3:10 of 4:00"},
        {Miss::Time, run(65.9f, 60, 0, false, false, 0), "Took 1:05 of 1:00"},
        {Miss::Time, run(-3, 60, 0, false, false, 0), "Took 0:00 of 1:00"},
        {Miss::Hits, run(0, 60, 1, false, false, 0), "1 hit"},
        {Miss::Hits, run(0, 60, 2, false, false, 0), "2 hits"},
        {Miss::Comfort, run(0, 60, 0, true, true, 0), "Hard stop with children aboard"},
        {Miss::RedLight, run(0, 60, 0, false, false, 1), "Ran a red light"},
        {Miss::RedLight, run(0, 60, 0, false, false, 3), "Ran 3 red lights"},
    };
    for (const Case& c : cases) EXPECT_EQ(mission_stars::reason(c.miss, c.run), c.words);
    // Zero stars give an empty text rather than three hollow stars; from one star on, the row is
    // padded to three.
    EXPECT_EQ(mission_stars::glyphs(0), "");
    EXPECT_EQ(mission_stars::glyphs(1), "\u2605\u2606\u2606");
    EXPECT_EQ(mission_stars::glyphs(3), "\u2605\u2605\u2605");
}

// A ride as a list of phases: so many fixed steps at a forward and a sideways acceleration.
struct Phase {
    // One step is 0.02 s, so 50 steps last a second.
    int steps;
    float forward, sideways;  // m/s² in the bus's frame
    // Rows that stop after three numbers mean children aboard and a bus free to move.
    bool children = true;
    bool held = false;
};

// Integrates the phases into a velocity and feeds it to RideComfort step by step, as the judge
// sees motion only and never the accelerations of the table.
RideComfort ride(float start_kmh, const std::vector<Phase>& phases) {
    constexpr float dt = 0.02f;
    RideComfort comfort;
    // The bus heads east (+x); its right hand side is -z.
    engine::Vec3 v{start_kmh / 3.6f, 0, 0};
    const engine::Vec3 forward{1, 0, 0}, right{0, 0, -1};
    for (const Phase& p : phases)
        for (int i = 0; i < p.steps; ++i) {
            // 70 steps at -8 take off 8 * 1.4 = 11.2 m/s, which just about stops a bus doing 40
            // km/h (11.1 m/s).
            v = v + forward * (p.forward * dt) + right * (p.sideways * dt);
            // Zeroed after the integration, so a held phase ignores its accelerations. Its first
            // step drops the whole speed at once, which is why step() is also told about the hold.
            if (p.held) v = {0, 0, 0};
            comfort.step(v, forward, dt, p.children, p.held);
        }
    return comfort;
}

TEST(RideComfortTest, AGentleRideIsNotHardAndAStampOnTheBrakeIs) {
    struct Case {
        const char* what;
        float start_kmh;
        std::vector<Phase> phases;
        bool hard;
    };
    // The rows bracket the limits: 2.5 m/s² of braking passes and 8 does not, 3 sideways passes
    // and 6 does not, and a hold from 8 km/h passes where one from 45 does not.
    const Case cases[] = {
        {"steady at town speed", 40, {{200, 0, 0}}, false},
        {"pulling away and braking gently",
         0,
         {{150, 2.5f, 0}, {50, 0, 0}, {150, -2.5f, 0}},
         false},
        {"a steady bend", 30, {{150, 0, 3}}, false},
        {"a stamp on the brake", 40, {{20, 0, 0}, {70, -8, 0}}, true},
        {"a bend taken far too fast", 50, {{100, 0, 6}}, true},
        {"a stamp on the brake with no child aboard",
         40,
         {{20, 0, 0, false}, {70, -8, 0, false}},
         false},
        // A bump of one step (a wheel over a kerb line) is smoothed away.
        {"a jolt over a kerb line", 30, {{20, 0, 0}, {1, -8, 0}, {50, 0, 0}}, false},
        {"into a stop at a walking pace", 8, {{20, 0, 0}, {50, 0, 0, true, true}}, false},
        {"into a stop at speed", 45, {{20, 0, 0}, {50, 0, 0, true, true}}, true},
        {"into a stop at speed after the children are off",
         45,
         {{20, 0, 0, false}, {50, 0, 0, false, true}},
         false},
        // The bus let go after a hold starts from rest, not from where it was held.
        {"driving on after a stop", 20, {{20, 0, 0, true, true}, {100, 2, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RideComfort r = ride(c.start_kmh, c.phases);
        EXPECT_EQ(r.hard(), c.hard)
            << "forward " << r.peak_forward() << " sideways " << r.peak_sideways() << " jerk "
            << r.peak_jerk() << " held from " << r.held_from_kmh();
    }
}

// Both conditions must be met in the same ride: moving without children does not count, nor does
// having them aboard while held throughout.
TEST(RideComfortTest, ChildrenCountAsCarriedOnlyWhileTheBusCanMove) {
    EXPECT_FALSE(ride(0, {{100, 1, 0, false}}).carried_children());
    EXPECT_FALSE(ride(0, {{100, 0, 0, true, true}}).carried_children());
    EXPECT_TRUE(ride(0, {{100, 1, 0, true}}).carried_children());
}

}  // namespace
