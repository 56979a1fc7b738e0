// Animator: triggers and bools start clips; clips move their object with game time and call
// their events once.
#include "platform/core/animator.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

// One car with one clip, one trigger transition and an event counter. The tests read the car's
// position to see how far the clip has got.
struct Animation : ::testing::Test {
    testing_support::TestEngine e;
    SceneObject* car = nullptr;
    Animator* anim = nullptr;
    int arrived = 0;

    void SetUp() override {
        e.start([this](Scene& s) {
            car = &s.create("car");
            car->set_local_position({1, 2, 0});
            anim = &car->add<Animator>();
            AnimationClip drive;
            drive.name = "drive";
            // The keys are offsets from where the car stands when the clip starts, not positions
            // in the scene. From x 1 the clip ends at 1 + 4 = 5, and y keeps its 2.
            drive.position_keys = {{0, {0, 0, 0}}, {1, {4, 0, 0}}};
            drive.events = {{1, "arrived", [this] { ++arrived; }}};
            anim->add_clip(drive);
            anim->add_trigger_transition("Go", "drive");
        });
    }
};

TEST_F(Animation, TriggerDrivesTheObjectAndHoldsTheLastPose) {
    e.frames(5);
    EXPECT_FLOAT_EQ(car->local_position().x, 1);
    anim->set_trigger("Go");
    EXPECT_FALSE(anim->trigger_set("Go"));  // used by its transition
    // Halfway through the one-second clip: 1 plus half of 4 is 3, with some room for the frame on
    // which it started.
    e.seconds(0.5);
    EXPECT_NEAR(car->local_position().x, 3, 0.05);
    EXPECT_TRUE(anim->playing());
    e.seconds(1);
    EXPECT_FLOAT_EQ(car->local_position().x, 5);
    EXPECT_FLOAT_EQ(car->local_position().y, 2);
    EXPECT_FALSE(anim->playing());
    EXPECT_EQ(arrived, 1);
    // Another second after the end shows that the event on the last key is not called again while
    // the pose is held.
    e.seconds(1);
    EXPECT_EQ(arrived, 1);
    EXPECT_FLOAT_EQ(car->local_position().x, 5);
}

TEST_F(Animation, StandsStillWhileDisabledOrTimeStops) {
    anim->set_enabled(false);
    anim->set_trigger("Go");
    e.seconds(0.5);
    EXPECT_TRUE(anim->trigger_set("Go"));  // kept until the animator can use it
    EXPECT_FLOAT_EQ(car->local_position().x, 1);
    anim->set_enabled(true);
    e.seconds(0.25);
    float x = car->local_position().x;
    EXPECT_GT(x, 1);
    // Stopped in mid-clip, so the second that follows must neither move the car nor reach the
    // event at the clip's end.
    e->clock().time_scale = 0;
    e.seconds(1);
    EXPECT_FLOAT_EQ(car->local_position().x, x);
    EXPECT_EQ(arrived, 0);
}

TEST_F(Animation, BoolTransitionFiresOnTheChangeOnly) {
    anim->add_bool_transition("Open", true, "drive");
    // The transition waits for true, so setting false starts nothing.
    anim->set_bool("Open", false);
    EXPECT_EQ(anim->current_clip(), "");
    anim->set_bool("Open", true);
    EXPECT_EQ(anim->current_clip(), "drive");
    EXPECT_TRUE(anim->get_bool("Open"));
    e.seconds(1.2);
    anim->set_bool("Open", true);  // no change: no restart
    EXPECT_FALSE(anim->playing());
}

TEST_F(Animation, SwitchingOnPlaysTheDefaultClipFromItsStart) {
    anim->set_enabled(false);
    anim->default_clip = "drive";
    // Naming a default clip does nothing while the animator is off; the clip starts with the
    // switching on.
    e.seconds(0.5);
    EXPECT_FALSE(anim->playing());
    anim->set_enabled(true);
    EXPECT_EQ(anim->current_clip(), "drive");
    e.seconds(1.1);
    EXPECT_FLOAT_EQ(car->local_position().x, 5);
    EXPECT_EQ(arrived, 1);
    anim->set_enabled(false);
    anim->set_enabled(true);  // again: from the start, where it stands now
    // The second run takes the car's present place as its base: 5 + 4 = 9, and the event is called
    // a second time.
    e.seconds(1.1);
    EXPECT_FLOAT_EQ(car->local_position().x, 9);
    EXPECT_EQ(arrived, 2);
}

}  // namespace
