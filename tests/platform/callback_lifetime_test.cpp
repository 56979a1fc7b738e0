// Calls registered by a component (button bindings, gesture subscriptions) die with it.
#include <gtest/gtest.h>

#include "platform/core/callback.h"
#include "platform/core/engine.h"
#include "platform/ui/gestures.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

class Controller : public Component {
  public:
    int calls = 0;
    void Go() { ++calls; }
    void GoTo(int level) { calls += level; }
};

// Listens to swipes for as long as it lives, as a draggable block does.
class SwipeListener : public Component {
  public:
    int* heard = nullptr;
    GestureDetector::Subscription subscription;
    // heard has to be set before this runs, because the pointer is read once here and copied into
    // the handler. The handler holds that copy and not the component, so it can count without
    // touching the listener. Keeping the returned handle in a member ties the subscription to the
    // component's own lifetime.
    void on_enable() override {
        int* counter = heard;
        subscription = engine().input_system<GestureDetector>().subscribe(
            *this, {[counter](const Gesture&) { ++*counter; }, nullptr, nullptr});
    }
};

// Each event gets a frame of its own, so press, drag and release arrive in order as one gesture.
// The drag covers 100 units in y and none in x, and a listener is expected to hear it exactly
// once.
void swipe(TestEngine& e) {
    e->input().queue_pointer(PointerEvent::Type::Down, {100, 100});
    e.frames(1);
    e->input().queue_pointer(PointerEvent::Type::Move, {100, 200});
    e.frames(1);
    e->input().queue_pointer(PointerEvent::Type::Up, {100, 200});
    e.frames(1);
}

}  // namespace

TEST(CallbackLifetime, AButtonBoundToADestroyedComponentDoesNothing) {
    TestEngine e;
    Controller* controller = nullptr;
    Button *go = nullptr, *level = nullptr, *free_call = nullptr;
    int free_calls = 0;
    e.start([&](Scene& s) {
        controller = &s.create("Controller").add<Controller>();
        go = &s.create("Go").add<Button>();
        go->bind("Go", bind(*controller, &Controller::Go));
        level = &s.create("Level").add<Button>();
        // The 3 is stored with the call, so a press needs no argument and adds 3 to calls.
        level->bind("GoTo", 3, bind(*controller, &Controller::GoTo, 3));
        free_call = &s.create("Free").add<Button>();
        // This lambda names no owner, so nothing ends it. It writes to a local of the test by
        // reference, which works because free_calls outlives the presses.
        free_call->bind("Free", [&free_calls] { ++free_calls; });
    });
    EXPECT_TRUE(go->press());
    EXPECT_TRUE(level->press());
    // One from Go plus three from GoTo(3) makes 4.
    EXPECT_EQ(controller->calls, 4);
    // The frame that follows lets the destruction be carried out before the buttons are tried
    // again. From then on controller dangles, so the later checks use only the buttons and
    // free_calls.
    e->scene().destroy(controller->object());
    e.frames(1);
    EXPECT_FALSE(go->press()) << "its owner is gone";
    EXPECT_FALSE(level->press());
    EXPECT_TRUE(free_call->press()) << "an unowned call has nothing to outlive";
    EXPECT_EQ(free_calls, 1);
}

TEST(CallbackLifetime, ACallWithSeveralOwnersNeedsThemAll) {
    TestEngine e;
    Controller* a = nullptr;
    SceneObject* panel = nullptr;
    e.start([&](Scene& s) {
        a = &s.create("a").add<Controller>();
        panel = &s.create("panel");
    });
    int ran = 0;
    // Owners can be of different kinds, here a component and a scene object. The call runs only
    // while both live.
    Callback<> both({a, panel}, [&ran] { ++ran; });
    EXPECT_TRUE(both());
    e->scene().destroy(*panel);
    e.frames(1);
    // Only the panel was destroyed and the component a still lives, so losing a single owner is
    // enough to end the call.
    EXPECT_FALSE(both.alive());
    EXPECT_FALSE(both());
    // The refused call returned false without running the body, so the count stays at the one from
    // the first call.
    EXPECT_EQ(ran, 1);
}

TEST(CallbackLifetime, AGestureSubscriptionEndsWithItsComponent) {
    TestEngine e;
    int heard = 0;
    SceneObject* block = nullptr;
    e.start([&](Scene& s) {
        // The counter is handed over inside the setup function, since on_enable copies the pointer
        // when it subscribes.
        block =
            &s.instantiate("block", [&](SceneObject& o) { o.add<SwipeListener>().heard = &heard; });
    });
    auto& detector = e->input_system<GestureDetector>();
    EXPECT_EQ(detector.subscribers(), 1u);
    swipe(e);
    EXPECT_EQ(heard, 1);
    e->scene().destroy(*block);
    e.frames(1);
    EXPECT_EQ(detector.subscribers(), 0u) << "the handle went with the component";
    swipe(e);
    EXPECT_EQ(heard, 1);
}

TEST(CallbackLifetime, AnOwnedSubscriptionIsSilentOnceItsOwnerIsGoneWhereverTheHandleIs) {
    TestEngine e;
    int heard = 0;
    Controller* owner = nullptr;
    e.start([&](Scene& s) { owner = &s.create("owner").add<Controller>(); });
    auto& detector = e->input_system<GestureDetector>();
    // The handle stays in the test while the owner is a component elsewhere, so destroying the
    // owner does not destroy the handle. Silence after that has to come from the owner check, not
    // from the handle going away.
    GestureDetector::Subscription kept =
        detector.subscribe(*owner, {[&heard](const Gesture&) { ++heard; }, nullptr, nullptr});
    e->scene().destroy(owner->object());
    e.frames(1);
    swipe(e);
    EXPECT_EQ(heard, 0);
    // Moving transfers the subscription and leaves kept empty, so it tests false. Resetting moved
    // must then bring the subscriber count to zero.
    GestureDetector::Subscription moved = std::move(kept);
    EXPECT_FALSE(kept);
    moved.reset();
    EXPECT_EQ(detector.subscribers(), 0u);
}
