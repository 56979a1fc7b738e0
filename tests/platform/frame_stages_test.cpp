// The frame's named stages: input read once, fixed steps with the systems' three steps, update,
// late update, queued presses, and when a scene counts as ready.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using engine::Component;
using engine::Scene;
using engine::SceneObject;
using engine::Stage;
using testing_support::TestEngine;

namespace {

// Checks what happens in each stage of a frame and what a stage may see of the others. KeyWatcher
// counts key edges, Mover and Follower show how update feeds late_update, and TraceSystem logs the
// systems' turns and checks the engine's stage as it goes. Input is queued between frames and
// takes effect when the next frame runs, so the tests queue first, then advance, then compare.
// Mover and TraceSystem share this log, and the test that reads it clears it first.
std::vector<std::string> trace;

// Counts the key edges it sees in each hook.
class KeyWatcher : public Component {
  public:
    // An edge adds 1 in each hook call that sees it, so a total equal to the number of presses
    // rules out both lost and repeated edges.
    int fixed_downs = 0, fixed_ups = 0, update_downs = 0, update_ups = 0, fixed_steps = 0;
    void fixed_update() override {
        ++fixed_steps;
        fixed_downs += input().key_went_down("space");
        fixed_ups += input().key_went_up("space");
    }
    void update() override {
        update_downs += input().key_went_down("space");
        update_ups += input().key_went_up("space");
    }

  private:
    const engine::Input& input() { return engine().input(); }
};

class Mover : public Component {
  public:
    void update() override {
        object().set_local_position(object().local_position() + engine::Vec3{1, 0, 0});
        trace.push_back("mover.update");
    }
    void late_update() override { trace.push_back("mover.late"); }
    void fixed_update() override { trace.push_back("mover.fixed"); }
};

// A camera that follows in late_update sees where the target went in this frame's update.
class Follower : public Component {
  public:
    engine::Ref<SceneObject> target;
    // The -1 marks a hook that has not run yet; the target's x is 0 before the first move and 1
    // after it.
    float seen_in_update = -1, seen_in_late = -1;
    void update() override { seen_in_update = target->local_position().x; }
    void late_update() override { seen_in_late = target->local_position().x; }
};

// The number makes separate types out of one class, so a scene can hold two of them and the log
// tells them apart: note("sync") in TraceSystem<1> appends s1.sync.
template <int N>
class TraceSystem : public engine::SceneSystem {
  public:
    explicit TraceSystem(Scene&) {}
    void fixed_sync(float) override { note("sync"); }
    void fixed_step(float) override { note("step"); }
    void fixed_events() override { note("events"); }
    void update() override { note("update"); }
    void late_update() override { note("late"); }

  private:
    // Expects Stage::Update for update, Stage::LateUpdate for late and Stage::Fixed for sync, step
    // and events. A mismatch fails the test, but the entry is still logged.
    static void note(const char* what) {
        EXPECT_EQ(engine::Engine::current().stage(), std::string(what) == "update" ? Stage::Update
                                                     : std::string(what) == "late"
                                                         ? Stage::LateUpdate
                                                         : Stage::Fixed);
        trace.push_back("s" + std::to_string(N) + "." + what);
    }
};

}  // namespace

TEST(FrameStages, AKeyEdgeIsSeenByOneFixedStepAndByTheFrameUpdate) {
    // At 30 fps a frame holds two or so fixed steps; at 120 fps most frames hold none. Either way
    // each edge reaches one fixed step and one update.
    for (double fps : {30.0, 60.0, 120.0, 7.0}) {
        TestEngine e;
        KeyWatcher* w = nullptr;
        e.start([&](Scene& s) { w = &s.create("w").add<KeyWatcher>(); });
        e.frames(2, 1 / fps);
        for (int press = 0; press < 5; ++press) {
            e->input().queue_key("space", true);
            // At 120 fps three frames last 0.025 s, longer than a 0.02 s step, so a fixed step
            // falls between press and release. At 7 fps one frame spans about seven steps, yet the
            // edge must count once.
            e.frames(3, 1 / fps);
            e->input().queue_key("space", false);
            e.frames(3, 1 / fps);
        }
        e.frames(10, 1 / fps);  // a slow frame rate may leave an edge for the next fixed step
        SCOPED_TRACE(fps);
        EXPECT_GT(w->fixed_steps, 0);
        EXPECT_EQ(w->fixed_downs, 5);
        EXPECT_EQ(w->fixed_ups, 5);
        EXPECT_EQ(w->update_downs, 5);
        EXPECT_EQ(w->update_ups, 5);
    }
}

TEST(FrameStages, APressAndReleaseInOneFrameAreBothSeen) {
    TestEngine e;
    KeyWatcher* w = nullptr;
    e.start([&](Scene& s) { w = &s.create("w").add<KeyWatcher>(); });
    e.frames(1);
    // Both events arrive before the same frame, so the key is up before and after it. Comparing
    // held states would miss the press; the edges have to be kept on their own.
    e->input().queue_key("space", true);
    e->input().queue_key("space", false);
    e.frames(3, 1.0 / 30);
    EXPECT_EQ(w->fixed_downs, 1);
    EXPECT_EQ(w->fixed_ups, 1);
    EXPECT_EQ(w->update_downs, 1);
    EXPECT_EQ(w->update_ups, 1);
    EXPECT_FALSE(e->input().key_held("space"));
}

TEST(FrameStages, EdgesWhilePausedReachNoFixedStepLater) {
    TestEngine e;
    KeyWatcher* w = nullptr;
    e.start([&](Scene& s) { w = &s.create("w").add<KeyWatcher>(); });
    e.frames(1);
    e->clock().time_scale = 0;
    // Updates go on at scale 0 while fixed steps stop. The edge has to be dropped with its frame,
    // unlike one from a running frame that was merely too short to hold a fixed step.
    e->input().queue_key("space", true);
    e.frames(2);
    EXPECT_EQ(w->update_downs, 1);
    e->clock().time_scale = 1;
    e.frames(10);
    EXPECT_EQ(w->fixed_downs, 0) << "the press belonged to a paused frame";
}

TEST(FrameStages, LateUpdateRunsAfterEveryUpdateAndSystemsRunEachStepInTurn) {
    trace.clear();
    TestEngine e;
    Follower* f = nullptr;
    e.start([&](Scene& s) {
        f = &s.create("camera").add<Follower>();  // updates before the mover
        auto& m = s.create("bus");
        m.add<Mover>();
        f->target = m;
        s.system<TraceSystem<1>>();
        s.system<TraceSystem<2>>();
    });
    // A 0.02 s frame holds one fixed step. In each stage the components go before the systems, and
    // the systems follow the order in which the scene was asked for them. Both finish sync before
    // either begins step, and step before events.
    e->frame(0.02);
    EXPECT_EQ(f->seen_in_update, 0);
    EXPECT_EQ(f->seen_in_late, 1) << "late_update sees what moved in update";
    std::vector<std::string> expected{
        "mover.fixed",  "s1.sync",   "s2.sync",   "s1.step",    "s2.step", "s1.events", "s2.events",
        "mover.update", "s1.update", "s2.update", "mover.late", "s1.late", "s2.late"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(e->stage(), Stage::Idle);
}

TEST(FrameStages, QueuedPressesRunInTheInputStageOfTheNextFrame) {
    TestEngine e;
    std::vector<Stage> seen;
    engine::Button* button = nullptr;
    engine::Button* doomed = nullptr;
    int doomed_presses = 0;
    KeyWatcher* w = nullptr;
    e.start([&](Scene& s) {
        button = &s.create("Ok").add<engine::Button>();
        button->bind("Ok", [&] { seen.push_back(engine::Engine::current().stage()); });
        doomed = &s.create("Gone").add<engine::Button>();
        doomed->bind("Gone", [&] { ++doomed_presses; });
        w = &s.create("w").add<KeyWatcher>();
    });
    e.frames(1);
    e->input().queue_press(*button);
    // This press outlasts its button, so the queue must notice that the button is gone. The doomed
    // pointer itself must not be used after flush_destroys.
    e->input().queue_press(*doomed);
    EXPECT_TRUE(seen.empty()) << "nothing runs between frames";
    e->scene().destroy(doomed->object());
    // The destroy is due at the end of the next frame, after the press: make it happen first.
    e->scene().flush_destroys(e->clock().time);
    e.frames(1);
    EXPECT_EQ(seen, std::vector<Stage>{Stage::Input});
    EXPECT_EQ(doomed_presses, 0) << "a button destroyed before the frame is not pressed";
    e.frames(1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(FrameStages, ASceneIsReadyOnceItHasRunItsFirstFrame) {
    TestEngine e;
    e.builders[1] = [](Scene& s) { s.create("menu"); };
    e.start([](Scene& s) { s.create("boot"); });
    EXPECT_FALSE(e->scene().ready());
    e.frames(1);
    EXPECT_TRUE(e->scene().ready());
    e->load_scene(1);
    e.frames(1);
    EXPECT_EQ(e->scene().index(), 1);
    EXPECT_FALSE(e->scene().ready()) << "loaded at the end of the frame: not run yet";
    e.frames(1);
    EXPECT_TRUE(e->scene().ready());
}

TEST(SceneTable, TheGameHandsInAsManyScenesAsItHas) {
    TestEngine e;
    e.start([](Scene&) {});
    engine::SceneTable table;
    table[0] = [](Scene& s) { s.create("first"); };
    // Writing index 6 grows the table to seven entries and leaves 1 to 5 without a builder.
    table[6] = [](Scene& s) { s.create("seventh"); };
    EXPECT_EQ(table.size(), 7u);
    e->set_scene_table(table);
    e->load_scene(6);
    e.frames(1);
    EXPECT_EQ(e->scene().index(), 6);
    // Three ways to be missing: 3 lies inside the table but is empty, 7 is one past its end and -1
    // is below it. A load is settled at the end of a frame, hence the frame before the checks.
    for (int missing : {3, 7, -1}) {
        e->load_scene(missing);
        e.frames(1);
        EXPECT_EQ(e->scene().index(), 6) << missing;
        EXPECT_TRUE(
            e->log().has_line("scene " + std::to_string(missing) + " does not exist; staying"));
    }
}
