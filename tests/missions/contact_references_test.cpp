// The level check for what the bus's contact rules need of the things they touch: each fault is
// named with the object's path, and a sound object passes.
#include "missions/contact_references.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "missions/AirBalloonMove.h"
#include "missions/BusTrigger.h"
#include "missions/ExtraEffect.h"
#include "missions/TrolleyActivator.h"
#include "missions/contact_scene.h"
#include "missions/nextCheckpoint.h"
#include "missions/nextPickPoint.h"
#include "support/test_engine.h"

namespace {

using engine::SceneObject;

// Builds small objects in an engine scene and compares the fault text reported for them, so object
// path, tag and wording are all pinned exactly. A table row is tried twice under one level root:
// bare, where the named fault must appear, and dressed, where it must be gone. Separate cases
// cover faults that show up one after another, the listing for a whole level, and the components a
// bus needs. No test here steps a frame after the start; the freeze check needs no scene at all
// and maps a tag straight to how its freeze ends.
struct ReferenceCase {
    const char* name;
    const char* tag;
    // Left null in the rows that need nothing; the test looks before it calls, because calling an
    // empty std::function throws.
    std::function<void(engine::Scene&, SceneObject&)> dress;  // makes the object sound
    // Must point at a string even when there is no fault: the test reads its first character to
    // choose what to expect.
    const char* missing;  // the fault without the dressing ("" when it is sound bare)
};

void view(engine::Scene& s, SceneObject& t) {
    s.create("View", &t);
}
// "Next" is created at the scene root, so it does not count as a child of the trigger, and the
// view still has to be added separately.
void checkpoint_with_next(engine::Scene& s, SceneObject& t) {
    t.add<nextCheckpoint>().nextWaypoint = &s.create("Next");
}

// A bare object reports one fault even if it lacks more: ParkingSpotOnly and Fire are dressed with
// a child and a checkpoint, yet the missing child is what gets named. The Checkpoints row passes
// with nextWaypoint unset, which the Hurdle case further down does not allow.
const ReferenceCase kCases[] = {
    {"ride", "kinematic", view, "no first child to carry the bus"},
    {"parking_view", "FinishParking", view, "no first child for its parking view"},
    {"parking_spot", "ParkingSpot", view, "no first child for its stop camera"},
    {"park_bus", "ParkBus", view, "no first child for its stop camera"},
    {"drop_point", "dropPoint", view, "no first child for its stop camera"},
    {"pick_point", "pickpoint", view, "no first child for its stop camera"},
    {"dino_park", "DinoPark", view, "no first child for its stop camera"},
    {"parking_only", "ParkingSpotOnly",
     [](engine::Scene& s, SceneObject& t) {
         view(s, t);
         checkpoint_with_next(s, t);
     },
     "no first child for its stop camera"},
    {"fire", "Fire",
     [](engine::Scene& s, SceneObject& t) {
         view(s, t);
         checkpoint_with_next(s, t);
     },
     "no first child for its stop camera"},
    {"checkpoint", "Checkpoints", [](engine::Scene&, SceneObject& t) { t.add<nextCheckpoint>(); },
     "no nextCheckpoint"},
    {"broken_bus", "brokeBus",
     [](engine::Scene& s, SceneObject& t) { t.add<nextPickPoint>().nextPoint = &s.create("N"); },
     "no nextPickPoint"},
    {"coin", "coin", [](engine::Scene&, SceneObject& t) { t.add<AirBalloonMove>(); },
     "no AirBalloonMove"},
    {"fire_on", "fireon", [](engine::Scene&, SceneObject& t) { t.add<ExtraEffect>(); },
     "no ExtraEffect"},
    {"earthquake", "earthquake", [](engine::Scene&, SceneObject& t) { t.add<ExtraEffect>(); },
     "no ExtraEffect"},
    {"open_door", "opendoor", nullptr, ""},
    {"camera_change", "camerachange", nullptr, ""},
    {"mine", "mine", nullptr, ""},
    {"untagged", "", nullptr, ""},
    {"knock", "wall", nullptr, ""},
};

class ContactReferences : public ::testing::TestWithParam<ReferenceCase> {
  protected:
    testing_support::TestEngine e;
    engine::Scene* scene = nullptr;
    void SetUp() override {
        e.start([this](engine::Scene& s) { scene = &s; });
    }
};

TEST_P(ContactReferences, NamesWhatIsMissingAndPassesTheDressedObject) {
    const ReferenceCase& c = GetParam();
    auto& level = scene->create("Level7");
    auto& bare = contact_scene::trigger_box(*scene, "Bare", c.tag, {}, {1, 1, 1}, &level);
    auto fault = missing_contact_reference(bare);
    if (*c.missing) {
        // Stops the test here when no fault came back, since the next line dereferences the
        // result.
        ASSERT_TRUE(fault);
        EXPECT_EQ(*fault, std::string("Level7/Bare (tag \"") + c.tag + "\"): " + c.missing);
    } else {
        EXPECT_FALSE(fault) << *fault;
    }
    // A second object rather than the bare one repaired, so rows without dressing are simply
    // checked again under another name.
    auto& dressed = contact_scene::trigger_box(*scene, "Dressed", c.tag, {}, {1, 1, 1}, &level);
    if (c.dress) c.dress(*scene, dressed);
    EXPECT_FALSE(missing_contact_reference(dressed));
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Tags, ContactReferences, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Each step mends one fault and meets the next: with its view child in place the hurdle lacks the
// component, and with the component it lacks the marker that the component should lead to.
TEST_F(ContactReferences, RouteMarkersMustNameTheirNextMarker) {
    auto& wash = contact_scene::trigger_box(*scene, "Wash", "Hurdle", {});
    scene->create("View", &wash);
    EXPECT_EQ(*missing_contact_reference(wash), "Wash (tag \"Hurdle\"): no nextCheckpoint");
    wash.add<nextCheckpoint>();
    EXPECT_EQ(*missing_contact_reference(wash),
              "Wash (tag \"Hurdle\"): nextCheckpoint has no nextWaypoint");
    auto& broken = contact_scene::trigger_box(*scene, "Broken", "brokeBus", {});
    broken.add<nextPickPoint>();
    EXPECT_EQ(*missing_contact_reference(broken),
              "Broken (tag \"brokeBus\"): nextPickPoint has no nextPoint");
}

// The volume sits on the child, and the component a coin needs is present, so the one fault left
// is the missing trigger on the tagged object itself.
TEST_F(ContactReferences, ATagOnAnObjectWithoutItsOwnTriggerIsNeverHeard) {
    auto& coin = scene->create("Coin");
    coin.tag = "coin";
    coin.add<AirBalloonMove>();
    auto& part = scene->create("Shape", &coin);
    part.add<engine::BoxCollider>().set_trigger(true);
    EXPECT_EQ(*missing_contact_reference(coin),
              "Coin (tag \"coin\"): no trigger volume of its own");
}

TEST_F(ContactReferences, ListsEveryFaultBelowALevelRoot) {
    auto& level = scene->create("Level3");
    // Switched off to show that the listing still goes through an inactive level.
    level.set_active(false);
    contact_scene::trigger_box(*scene, "Coin", "coin", {}, {1, 1, 1}, &level);
    auto& group = scene->create("Stops", &level);
    contact_scene::trigger_box(*scene, "Pick", "pickpoint", {}, {1, 1, 1}, &group);
    // A sound object among the faulty ones; the count of two below shows that it is not listed.
    auto& fine = contact_scene::trigger_box(*scene, "Door", "opendoor", {}, {1, 1, 1}, &group);
    (void)fine;
    auto faults = missing_contact_references(level);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "Level3/Coin (tag \"coin\"): no AirBalloonMove");
    EXPECT_EQ(faults[1],
              "Level3/Stops/Pick (tag \"pickpoint\"): no first child for its stop camera");
}

// The two components are asked for in turn, BusTrigger first, so a bare bus names just that one.
TEST_F(ContactReferences, ABusNeedsItsStopStateAndTrolleys) {
    auto& bus = scene->create("Bus2");
    EXPECT_EQ(*missing_bus_reference(bus), "Bus2: no BusTrigger");
    bus.add<BusTrigger>();
    EXPECT_EQ(*missing_bus_reference(bus), "Bus2: no TrolleyActivator for towing");
    bus.add<TrolleyActivator>();
    EXPECT_FALSE(missing_bus_reference(bus));
}

// Tags with no freezing reaction, the empty tag and the unlisted "wall" among them, must give
// NotFrozen rather than fail.
TEST(FreezeEnd, SaysHowEachFreezingReactionEnds) {
    EXPECT_EQ(freeze_end("ParkBus"), FreezeEnd::NoOutcome);
    for (const char* t : {"ParkingSpot", "DinoPark"})
        EXPECT_EQ(freeze_end(t), FreezeEnd::DropOff) << t;
    for (const char* t : {"ParkingSpotOnly", "Fire", "FinishParking", "mine"})
        EXPECT_EQ(freeze_end(t), FreezeEnd::Outcome) << t;
    for (const char* t : {"kinematic", "pickpoint", "dropPoint", "Hurdle", "brokeBus"})
        EXPECT_EQ(freeze_end(t), FreezeEnd::Released) << t;
    for (const char* t : {"coin", "opendoor", "Checkpoints", "fireon", "wall", ""})
        EXPECT_EQ(freeze_end(t), FreezeEnd::NotFrozen) << t;
}

}  // namespace
