// The one-frame order, time scaling, delayed calls, sequences, destroy and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/test_engine.h"

using engine::Component;
using engine::Scene;
using engine::SceneObject;
using testing_support::TestEngine;

namespace {

// Runs a test engine frame by frame and checks which hooks, delayed calls and sequence steps have
// happened by a given moment. Scene builders add small probe components: Recorder appends a line
// per hook to this log, while the others keep numbers. The test then advances time with frames or
// seconds and compares. The log outlives a single test, so a test that reads it clears it first.
std::vector<std::string> trace;

class Recorder : public Component {
  public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void awake() override { trace.push_back(label_ + ".awake"); }
    void on_enable() override { trace.push_back(label_ + ".enable"); }
    void start() override {
        trace.push_back(label_ + ".start");
        // A delay of zero still goes through the scheduler: the call comes after this frame's
        // update, which is why a.invoke follows a.update in the expected log.
        invoke(&Recorder::Delayed, 0.0);
        start_sequence(Steps());
    }
    void update() override { trace.push_back(label_ + ".update"); }
    void fixed_update() override { trace.push_back(label_ + ".fixed"); }
    void on_disable() override { trace.push_back(label_ + ".disable"); }
    void on_destroy() override { trace.push_back(label_ + ".destroy"); }
    void Delayed() { trace.push_back(label_ + ".invoke"); }
    // The coroutine reads label_ through this, so the component must still exist whenever the
    // sequence resumes. seq0 is logged while start is running, seq1 after the next frame's update,
    // and seq2 at the end of that same frame.
    engine::Sequence Steps() {
        trace.push_back(label_ + ".seq0");
        co_await engine::next_frame{};
        trace.push_back(label_ + ".seq1");
        co_await engine::end_of_frame{};
        trace.push_back(label_ + ".seq2");
    }

  private:
    std::string label_;
};

// Counts what runs while time scale is changed.
class Counter : public Component {
  public:
    int updates = 0, fixed = 0, calls = 0, steps = 0;
    void start() override {
        invoke(&Counter::Call, 1.0);
        start_sequence(Tick());
    }
    void update() override { ++updates; }
    void fixed_update() override { ++fixed; }
    void Call() { ++calls; }
    // The loop has no exit, so the sequence lasts until something stops it, such as deactivation
    // or a scene unload.
    engine::Sequence Tick() {
        for (;;) {
            co_await engine::wait_seconds{0.5};
            ++steps;
        }
    }
};

}  // namespace

TEST(EngineFrame, RunsHooksInTheDocumentedOrder) {
    trace.clear();
    TestEngine e;
    e.start([](Scene& s) { s.create("a").add<Recorder>("a"); });
    EXPECT_EQ(trace, (std::vector<std::string>{"a.awake", "a.enable"}));
    trace.clear();
    e->frame(0.02);  // exactly one fixed step
    e->frame(0.02);
    std::vector<std::string> expected{
        // frame 1: start comes before everything; the sequence runs to its first wait at once.
        "a.start", "a.seq0", "a.fixed", "a.update", "a.invoke",
        // frame 2
        "a.fixed", "a.update", "a.seq1", "a.seq2"};
    EXPECT_EQ(trace, expected);
}

TEST(EngineFrame, TimeScaleZeroStopsGameTimeButNotUpdates) {
    TestEngine e;
    Counter* c = nullptr;
    e.start([&](Scene& s) { c = &s.create("c").add<Counter>(); });
    e.frames(1);
    e->clock().time_scale = 0;
    const double t = e->clock().time;
    const int fixed = c->fixed;
    e.seconds(3);
    EXPECT_EQ(e->clock().time, t);
    EXPECT_EQ(c->fixed, fixed);
    EXPECT_EQ(c->calls, 0);
    EXPECT_EQ(c->steps, 0);
    EXPECT_GE(c->updates, 180);

    // The gameplay pause scale all but stops time too.
    e->clock().time_scale = 1e-7;
    e.seconds(3);
    EXPECT_EQ(c->fixed, fixed);
    EXPECT_EQ(c->calls, 0);
    EXPECT_EQ(c->steps, 0);

    e->clock().time_scale = 1;
    // The extra 0.05 s lets the 1.0 s call and the second 0.5 s wait come due, while a third wait
    // would end near 1.5 s. Fixed steps: 1.05 / 0.02 = 52.5, hence 52 give or take one.
    e.seconds(1.05);
    EXPECT_EQ(c->calls, 1);
    EXPECT_EQ(c->steps, 2);
    EXPECT_NEAR(c->fixed - fixed, 52, 1);
}

TEST(EngineFrame, CancelInvokesDropsEveryPendingCallOfThatComponentOnly) {
    TestEngine e;
    Counter *a = nullptr, *b = nullptr;
    e.start([&](Scene& s) {
        a = &s.create("a").add<Counter>();
        b = &s.create("b").add<Counter>();
    });
    e.frames(1);
    a->invoke(&Counter::Call, 0.2);
    // Two calls are pending on a here: the one just added, due in 0.2 s, and the 1.0 s one from
    // start. The 1.5 s run passes both due times, so a zero count shows that both were dropped.
    a->cancel_invokes();
    e.seconds(1.5);
    EXPECT_EQ(a->calls, 0);
    EXPECT_EQ(b->calls, 1);
}

TEST(EngineFrame, DelayedCallsSurviveDeactivationSequencesDoNot) {
    TestEngine e;
    Counter* c = nullptr;
    SceneObject* parent = nullptr;
    e.start([&](Scene& s) {
        parent = &s.create("parent");
        c = &s.create("child", parent).add<Counter>();
    });
    // By 0.6 s one 0.5 s wait has ended and the 1.0 s call is still pending. The next second
    // passes with the parent inactive: the call arrives, but the steps due near 1.0 s and 1.5 s do
    // not.
    e.seconds(0.6);
    EXPECT_EQ(c->steps, 1);
    parent->set_active(false);  // deactivating an ancestor counts
    e.seconds(1);
    EXPECT_EQ(c->steps, 1);
    EXPECT_EQ(c->calls, 1);
    parent->set_active(true);
    // If start ran again on reactivation it would launch a new Tick, and steps would pass 1 within
    // this second.
    e.seconds(1);
    EXPECT_EQ(c->steps, 1) << "a stopped sequence does not come back";
}

TEST(EngineFrame, ReferencesReadEmptyAfterDeferredDestroy) {
    trace.clear();
    TestEngine e;
    SceneObject* obj = nullptr;
    e.start([&](Scene& s) {
        obj = &s.create("doomed");
        obj->add<Recorder>("d");
        s.create("kid", obj);
    });
    engine::Ref<SceneObject> ref(obj);
    engine::Ref<Recorder> comp(obj->get<Recorder>());
    e->scene().destroy(*obj);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    e.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(e->scene().find("kid"), nullptr);
    EXPECT_EQ(trace.back(), "d.destroy");

    SceneObject& later = e->scene().create("later");
    engine::Ref<SceneObject> later_ref(later);
    e->scene().destroy(later, 0.5);
    e.seconds(0.4);
    EXPECT_TRUE(later_ref);
    e.seconds(0.2);
    EXPECT_FALSE(later_ref);
}

namespace {
int process_wide_counter = 0;
class Ticker : public Component {
  public:
    void update() override { ++process_wide_counter; }
};
}  // namespace

TEST(EngineFrame, DirectAndBackgroundLoads) {
    TestEngine e;
    e.builders[1] = [](Scene& s) { s.create("menu").add<Ticker>(); };
    e.start([](Scene& s) { s.create("boot").add<Ticker>(); });
    e.frames(1);

    // Direct: replaced at the end of the frame that asked.
    process_wide_counter = 0;
    e->load_scene(1);
    e.frames(1);
    EXPECT_EQ(e->scene().index(), 1);
    EXPECT_EQ(process_wide_counter, 1) << "the old scene ran the rest of that frame only";

    // Background: the old scene ticks at least one more whole frame.
    e->load_scene_background(0);
    e.frames(1);
    EXPECT_EQ(e->scene().index(), 1);
    const int before = process_wide_counter;
    // The scene changes at the end of this second frame. The count rises by one because the old
    // scene's Ticker still updated, while the new scene's has not had a frame yet.
    e.frames(1);
    EXPECT_EQ(e->scene().index(), 0);
    EXPECT_EQ(process_wide_counter, before + 1);
    EXPECT_GT(process_wide_counter, 0) << "process-wide state survives loads";
}

TEST(EngineFrame, SceneUnloadEndsCallsAndSequences) {
    TestEngine e;
    Counter* c = nullptr;
    e.start([&](Scene& s) { c = &s.create("c").add<Counter>(); });
    // Lets start schedule a call due in 1.0 s and a sequence without an end, so the zero counts
    // below come from the unload and not from work that had finished.
    e.frames(1);
    e->load_scene(1);
    e.frames(1);
    EXPECT_EQ(e->scheduler().pending_calls(), 0u);
    EXPECT_EQ(e->scheduler().running_sequences(), 0u);
}

namespace {
class Waiter : public Component {
  public:
    int stage = 0;
    engine::Sequence AtEndOfFrame() {
        co_await engine::end_of_frame{};
        stage = 1;
    }
};
}  // namespace

TEST(EngineFrame, AnEndOfFrameWaitStartedBetweenFramesEndsWithTheNextFrame) {
    // A button pressed by automation starts its sequence between two frames.
    TestEngine e;
    Waiter* w = nullptr;
    e.start([&](Scene& s) { w = &s.create("w").add<Waiter>(); });
    e.frames(1);
    // The sequence runs up to its wait at once and stops there, so stage is still 0 until a frame
    // has ended.
    w->start_sequence(w->AtEndOfFrame());
    EXPECT_EQ(w->stage, 0);
    e.frames(1);
    EXPECT_EQ(w->stage, 1);
}
