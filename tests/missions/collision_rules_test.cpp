// What the bus's knocks cost: the message, the children's cry, the smoke, the vibration and the
// hit, in their order (a hit at the parking limit fails the mission, and a message after that is
// dropped); and the other vehicles' lighter set of knocks (carsCollider).
#include <gtest/gtest.h>

#include <string>

#include "missions/carsCollider.h"
#include "missions/contact_fixture.h"

namespace {

using namespace contact_fixture;

class Knocks : public ContactTest {
  public:
    // winOrlose goes up for a completed mission too, so the panel is what marks a failure.
    bool failed() { return gm().winOrlose && active("prefailPanel"); }
    // Jumps to the last allowed hit instead of knocking totalhit times, so the next knock that
    // counts fails the mission. Call it after begin().
    void at_the_hit_limit() {
        gm().hit = gm().totalhit;
        gm().hitonce = true;
    }
    int noises() {
        int n = 0;
        for (auto& [clip, scale] : rules().audioSource->take_one_shots())
            if (clip == "childrennoise") ++n;
        return n;
    }
};

// ---- The bus --------------------------------------------------------------------------------

struct BusKnock {
    // Also becomes the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* tag;
    const char* message;
    bool noise_and_smoke;
    bool vibrates;
    // Makes a difference at the hit limit; below it both orders look the same.
    bool tells_before_hit;
};

// A row either cries and smokes or vibrates, not both. The pole text of "object" has a space after
// its line break that the other pole rows lack, so the strings cannot be merged.
const BusKnock kBusKnocks[] = {
    {"object",
     "It\u2019s a warning for you! \n Don\u2019t put their lives at  risk  You hit with pole", true,
     false, true},
    {"restriction", "Wrong way \n Drive Slowly & Drive on road", true, false, true},
    {"mailbox",
     "It\u2019s a warning for you! \nDon\u2019t put their lives at  risk  You hit with pole", true,
     false, false},
    {"Building",
     "It\u2019s a warning for you! \nDon\u2019t put their lives at  risk  You hit with pole", true,
     false, false},
    {"wall",
     "It\u2019s a warning for you! \nDon\u2019t put their lives at  risk  You hit with pole", true,
     false, false},
    {"ParkingHurdle", "Drive Carefully", false, true, false},
    {"AI", " Be CareFul !! \n There are the kids in the bus ,Don\u2019t forget that", false, true,
     false},
    {"Player", "You hit with vehicle\nDrive Slowly", false, true, false},
};

class BusKnockTable : public Knocks, public ::testing::WithParamInterface<BusKnock> {};

TEST_P(BusKnockTable, CountsTellsAndSmokes) {
    const BusKnock& k = GetParam();
    // level has to be set before begin(), because it is called while the mission scene is being
    // set up.
    level = [&](MissionScene& m) { obstacle(m, "Thing", k.tag, 0); };
    begin(Mode::Parking);
    // Takes and discards the sounds recorded during the start, so that the later count covers the
    // knock alone.
    noises();
    // The obstacle's near face is at z 39.5 and the bus is set down with its nose at 39.65. That
    // overlap of 0.15 m makes the contact, without any speed.
    knock_into(at("Thing"));
    const double knocked = now();
    EXPECT_EQ(gm().hit, 1);
    EXPECT_EQ(notification(), k.message);
    EXPECT_EQ(noises(), k.noise_and_smoke ? 1 : 0);
    EXPECT_EQ(active("Bus0Smoke"), k.noise_and_smoke);
    EXPECT_EQ(vibrations(), k.vibrates ? 1 : 0);
    if (k.noise_and_smoke) {
        // knocked was read after knock_into's three frames, so the smoke may be slightly older
        // than that. Checking at 0.95 and 1.05 s leaves room around its one second.
        run_until(knocked + 0.95);
        EXPECT_TRUE(active("Bus0Smoke"));
        run_until(knocked + 1.05);
        EXPECT_FALSE(active("Bus0Smoke"));
    }
    EXPECT_FALSE(failed());
}

// One knock fails the mission in every row here. For "object" the words were posted first and stay
// readable; for "wall" the failure comes first, no panel opens and notification() gives "(none)".
TEST_P(BusKnockTable, AtTheHitLimitTheMessageShowsOnlyIfItCameFirst) {
    const BusKnock& k = GetParam();
    level = [&](MissionScene& m) { obstacle(m, "Thing", k.tag, 0); };
    begin(Mode::Parking);
    at_the_hit_limit();
    knock_into(at("Thing"));
    EXPECT_TRUE(failed());
    EXPECT_EQ(notification(), k.tells_before_hit ? k.message : "(none)");
}

INSTANTIATE_TEST_SUITE_P(BusTrigger, BusKnockTable, ::testing::ValuesIn(kBusKnocks),
                         [](const auto& p) { return std::string(p.param.tag); });

// The collider sits on an untagged child, while "AI" is on the parent with the rigid body. The bus
// has to look up the touched collider's body to recognise the car.
TEST_F(Knocks, ATrafficCarIsKnownByItsBodysTag) {
    level = [&](MissionScene& m) {
        auto& car = m.scene->create("TrafficCar");
        car.tag = "AI";
        car.set_position(lane(0) + Vec3{0, 1.5f, 0});
        auto& body = car.add<engine::RigidBody>();
        body.set_kinematic(true);
        m.scene->create("Bumper", &car).add<engine::BoxCollider>().set_size({3, 2, 1});
    };
    begin(Mode::Parking);
    knock_into(at("TrafficCar"));
    EXPECT_EQ(gm().hit, 1);
    EXPECT_EQ(notification(),
              " Be CareFul !! \n There are the kids in the bus ,Don\u2019t forget that");
}

// begin() waits out the mission statement in Career and checks that the game has started, so the
// zero does not come from a knock that was too early.
TEST_F(Knocks, OutsideParkingAKnockCountsNothingButStillTells) {
    level = [&](MissionScene& m) { obstacle(m, "Wall", "wall", 0); };
    begin(Mode::Career);
    knock_into(at("Wall"));
    EXPECT_EQ(gm().hit, 0);
    EXPECT_EQ(
        notification(),
        "It\u2019s a warning for you! \nDon\u2019t put their lives at  risk  You hit with pole");
    EXPECT_FALSE(gm().winOrlose);
}

// ---- Other vehicles: carsCollider -----------------------------------------------------------

struct CarKnock {
    const char* tag;
    const char* message;
    bool counts;
    bool vibrates;
    // For the cone this follows from counts being false: no hit is counted, so no failure can drop
    // its message.
    bool tells_before_hit;
};

// The cone's "Carfully" is spelled unlike the bus's "Carefully", and the last test in this file
// uses the difference to tell which vehicle spoke.
const CarKnock kCarKnocks[] = {
    {"object", "You hit with pole\nDrive Slowly", true, false, true},
    {"mailbox", "You hit with mailbox\nDrive Slowly", true, false, false},
    {"Building", "You hit with building\nDrive Slowly", true, false, false},
    {"wall", "You hit with concrete wall\nDrive Slowly", true, false, false},
    {"ParkingHurdle", "Drive Carfully", false, true, true},
    {"AI", "You hit with vehicle\nDrive Slowly", true, true, false},
    {"Player", "You hit with vehicle\nDrive Slowly", true, true, false},
};

class CarKnockTable : public Knocks, public ::testing::WithParamInterface<CarKnock> {
  public:
    // A vehicle of its own (not the mission's bus), moving at the obstacle in lane 0.
    void add_car(MissionScene& m, const char* tag) {
        // The obstacle's near face is at z 39.5 and the van's front starts at 36 + 2 = 38. At 4
        // m/s the 1.5 m gap closes in under 0.4 s, well within the second that drive_van() runs.
        obstacle(m, "Thing", tag, 0);
        auto& car =
            contact_scene::stand_in(*m.scene, "Van", "VanBody", "Van", lane(0) + Vec3{0, 1, -4});
        auto& body = *car.get<engine::RigidBody>();
        // stand_in makes a kinematic body, to be moved by hand. The van has to be dynamic so that
        // its velocity carries it into the obstacle, and without gravity it keeps its height.
        body.set_kinematic(false);
        body.set_use_gravity(false);
        car.add<carsCollider>().gameManager = m.gm;
    }
    void drive_van() {
        at("Van").get<engine::RigidBody>()->set_velocity({0, 0, 4});
        seconds(1);
    }
};

TEST_P(CarKnockTable, CountsAndTellsInItsOwnWords) {
    const CarKnock& k = GetParam();
    level = [&](MissionScene& m) { add_car(m, k.tag); };
    begin(Mode::Parking);
    drive_van();
    EXPECT_EQ(gm().hit, k.counts ? 1 : 0);
    EXPECT_EQ(notification(), k.message);
    EXPECT_EQ(vibrations(), k.vibrates ? 1 : 0);
    EXPECT_FALSE(active("Bus0Smoke"));
}

TEST_P(CarKnockTable, AtTheHitLimitTheMessageShowsOnlyIfItCameFirst) {
    const CarKnock& k = GetParam();
    level = [&](MissionScene& m) { add_car(m, k.tag); };
    begin(Mode::Parking);
    at_the_hit_limit();
    drive_van();
    EXPECT_EQ(failed(), k.counts);
    EXPECT_EQ(notification(), k.tells_before_hit ? k.message : "(none)");
}

INSTANTIATE_TEST_SUITE_P(carsCollider, CarKnockTable, ::testing::ValuesIn(kCarKnocks),
                         [](const auto& p) { return std::string(p.param.tag); });

// The game's buses are tagged "Player" on their body; the part that touches ("BusBody") is not.
TEST_F(Knocks, AnotherVehicleKnowsTheBusByItsBodysTag) {
    level = [&](MissionScene& m) {
        mission_fixture::marker(*m.scene, "BusStand", lane(1));
        // The van's front starts at z 52 and can cover 8 m in two seconds, down to 44, so it meets
        // a bus centred at 40 that reaches further than 4 m ahead.
        auto& van =
            contact_scene::stand_in(*m.scene, "Van", "VanBody", "Van", lane(1) + Vec3{0, 0.5f, 14});
        van.get<engine::RigidBody>()->set_kinematic(false);
        van.get<engine::RigidBody>()->set_use_gravity(false);
        van.add<carsCollider>().gameManager = m.gm;
    };
    begin(Mode::Parking);
    drive_into(at("BusStand"));
    at("Van").get<engine::RigidBody>()->set_velocity({0, 0, -4});
    seconds(2);
    // "Van" is no tag in the bus's table, so the hit, the vibration and the words come from the
    // van's rules.
    EXPECT_EQ(gm().hit, 1);
    EXPECT_EQ(vibrations(), 1);
    EXPECT_EQ(notification(), "You hit with vehicle\nDrive Slowly");
}

// A car of the traffic that answers knocks itself meets the bus, which answers them too: the
// knock is one, so the pad vibrates once and the bus's own words stay on screen.
TEST_F(Knocks, ATrafficCarWithItsOwnKnockRulesAndTheBusReactOnce) {
    const struct {
        const char* name;
        bool car_moves;  // else the bus drives into the standing car
    } cases[] = {{"the bus knocks the car", false}, {"the car knocks the bus", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level = [&](MissionScene& m) {
            mission_fixture::marker(*m.scene, "BusStand", lane(1));
            const Vec3 at = c.car_moves ? lane(1) + Vec3{0, 0.5f, 14} : lane(0) + Vec3{0, 1, 0};
            auto& car = contact_scene::stand_in(*m.scene, "TrafficCar", "CarBody", "AI", at);
            car.get<engine::RigidBody>()->set_kinematic(false);
            car.get<engine::RigidBody>()->set_use_gravity(false);
            car.add<carsCollider>().gameManager = m.gm;
        };
        begin(Mode::Parking);
        // The device's count carries over from the first case to the second, so the check uses the
        // difference.
        const int before = vibrations();
        if (c.car_moves) {
            drive_into(at("BusStand"));
            at("TrafficCar").get<engine::RigidBody>()->set_velocity({0, 0, -4});
            seconds(2);
        } else {
            // 4 is the length of the car's box. With the default depth of 1 the bus would start
            // 1.65 m inside the car instead of 0.15 m.
            knock_into(at("TrafficCar"), 4);
        }
        EXPECT_EQ(gm().hit, 1);
        EXPECT_EQ(vibrations() - before, 1);
        EXPECT_EQ(notification(),
                  " Be CareFul !! \n There are the kids in the bus ,Don\u2019t forget that");
    }
}

TEST_F(Knocks, AConeCountsForTheBusButNotForAnotherVehicle) {
    level = [&](MissionScene& m) {
        obstacle(m, "Cone", "ParkingHurdle", 0);
        obstacle(m, "Cone2", "ParkingHurdle", 2);
        auto& van =
            contact_scene::stand_in(*m.scene, "Van", "VanBody", "Van", lane(2) + Vec3{0, 1, -4});
        van.get<engine::RigidBody>()->set_kinematic(false);
        van.get<engine::RigidBody>()->set_use_gravity(false);
        van.add<carsCollider>().gameManager = m.gm;
    };
    begin(Mode::Parking);
    knock_into(at("Cone"));
    EXPECT_EQ(gm().hit, 1);
    EXPECT_EQ(notification(), "Drive Carefully");
    seconds(1);  // past the pause between counted hits
    at("Van").get<engine::RigidBody>()->set_velocity({0, 0, 4});
    seconds(1);
    // The pause between counted hits is over, so an unchanged count means that the van's cone does
    // not count. The van's own spelling in the message proves that it did reach the cone.
    EXPECT_EQ(gm().hit, 1);
    EXPECT_EQ(notification(), "Drive Carfully");
}

}  // namespace
