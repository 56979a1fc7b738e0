// The gesture detector: taps are not swipes; a swipe starts past the threshold, is reported on
// every held frame and ends with the lift, to every subscriber, with a finger's directions.
#include "platform/ui/gestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

// Feeds pointer events to the gesture detector and records what its subscribers hear. An event is
// queued and followed by one frame, in which the detector calls the start, swipe or end callbacks;
// those made by listen append a line to heard. googletest builds a new fixture for each test, so
// engine, detector and log start afresh. The direction table at the end needs no engine, as it
// calls a static function.
struct Swipes : ::testing::Test {
    testing_support::TestEngine e;
    std::vector<std::string> heard;
    GestureDetector* detector = nullptr;

    void SetUp() override {
        e.start([](Scene&) {});
        detector = &e->input_system<GestureDetector>();
    }
    // Builds three callbacks that differ in one word, so a swipe to the right first gives "a start
    // right" for listener a. They copy who, because they are called long after listen has
    // returned.
    GestureDetector::Subscription listen(const std::string& who) {
        auto note = [this, who](const char* what) {
            return [this, who, what](const Gesture& g) {
                heard.push_back(who + " " + what + " " + name(g.swipe));
            };
        };
        return detector->subscribe({note("start"), note("swipe"), note("end")});
    }
    // Without a default case, compilers can warn when a new direction lacks a name; the last
    // return covers values outside the enumeration.
    static std::string name(SwipeDirection d) {
        switch (d) {
            case SwipeDirection::None:
                return "none";
            case SwipeDirection::Left:
                return "left";
            case SwipeDirection::Right:
                return "right";
            case SwipeDirection::Up:
                return "up";
            case SwipeDirection::Down:
                return "down";
            case SwipeDirection::Other:
                return "other";
        }
        return "?";
    }
    void pointer(PointerEvent::Type t, Vec2 p) {
        e->input().queue_pointer(t, p);
        e.frames(1);
    }
};

TEST_F(Swipes, ATapOrARestingFingerIsNoSwipe) {
    auto id = listen("a");
    pointer(PointerEvent::Type::Down, {100, 100});
    pointer(PointerEvent::Type::Move, {110, 105});  // within the threshold
    e.frames(5);
    pointer(PointerEvent::Type::Up, {110, 105});
    EXPECT_TRUE(heard.empty());
    detector->unsubscribe(id);
}

TEST_F(Swipes, StartOnceThenEveryHeldFrameThenEnd) {
    auto a = listen("a");
    auto b = listen("b");
    pointer(PointerEvent::Type::Down, {100, 100});
    pointer(PointerEvent::Type::Move, {140, 100});
    // From the move to the lift four frames run, and they bring three swipe reports per
    // subscriber. Each report reaches a before b, the order in which they subscribed.
    e.frames(2);  // held still: still reported
    pointer(PointerEvent::Type::Up, {140, 100});
    std::vector<std::string> want = {
        "a start right", "b start right", "a swipe right", "b swipe right", "a swipe right",
        "b swipe right", "a swipe right", "b swipe right", "a end right",   "b end right"};
    EXPECT_EQ(heard, want);
    heard.clear();
    e.frames(3);
    EXPECT_TRUE(heard.empty());
    detector->unsubscribe(a);
    detector->unsubscribe(b);
}

TEST_F(Swipes, ASubscriberLeavingDuringAReportIsNotCalledAgain) {
    GestureDetector::Subscription second;
    int second_calls = 0;
    // The callback holds second by reference, since that subscription is made on the next
    // statement. Being first in line, it removes second during the start report, so second must be
    // skipped in the very pass under way. The null callbacks stand for phases this subscriber does
    // not follow.
    auto first = detector->subscribe(
        {[&](const Gesture&) { detector->unsubscribe(second); }, nullptr, nullptr});
    second = detector->subscribe({[&](const Gesture&) { ++second_calls; },
                                  [&](const Gesture&) { ++second_calls; }, nullptr});
    pointer(PointerEvent::Type::Down, {100, 100});
    pointer(PointerEvent::Type::Move, {100, 160});
    pointer(PointerEvent::Type::Up, {100, 160});
    EXPECT_EQ(second_calls, 0);
    EXPECT_EQ(detector->subscribers(), 1u);
    detector->unsubscribe(first);
}

TEST(SwipeDirection, FollowsTheFingersWayOnTheScreen) {
    struct Case {
        Vec2 way;
        SwipeDirection want;
    };
    // The limit for a plain direction lies between 27 and 45 degrees off the axis: {100, -50} is
    // still Right, while the exact diagonal {100, -100} is Other.
    const Case cases[] = {
        {{100, 0}, SwipeDirection::Right},    {{-100, 0}, SwipeDirection::Left},
        {{0, -100}, SwipeDirection::Up},      {{0, 100}, SwipeDirection::Down},  // screen y is down
        {{100, -50}, SwipeDirection::Right},  // 27 degrees off the axis: still a finger's right
        {{-50, 100}, SwipeDirection::Down},   {{100, -100}, SwipeDirection::Other},
        {{-100, 100}, SwipeDirection::Other}, {{0, 0}, SwipeDirection::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GestureDetector::direction_of(c.way), c.want) << c.way.x << "," << c.way.y;
}

}  // namespace
