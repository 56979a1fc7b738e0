// Spawning at run time: a template builds its whole subtree before any hook of it runs.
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

// Spawns objects from templates and checks when their hooks run and what they can see by then.
// Coin logs its own fields and its object's state from each hook, so a hook that ran too early
// would show a wrong value, tag or child count. The same template is used between frames, inside
// another template and during a scene build. Tests share this log and clear it before use.
std::vector<std::string> trace;

// Reports, in each hook, the fields its spawner sets and what it finds around it.
class Coin : public Component {
  public:
    int value = 0;
    void awake() override { trace.push_back(describe("awake")); }
    void on_enable() override { trace.push_back(describe("enable")); }
    void start() override { trace.push_back(describe("start")); }

  private:
    // Gives lines such as "coin.awake value=5 tag=Coin children=2". The count includes inactive
    // children, and an object without a tag leaves nothing after "tag=".
    std::string describe(const char* hook) const {
        std::string s = object().name + "." + hook + " value=" + std::to_string(value);
        s += " tag=" + object().tag;
        s += " children=" + std::to_string(object().children().size());
        return s;
    }
};

SceneObject& build_coin(Scene& s, SceneObject* parent) {
    SceneObject& o = s.create("coin", parent);
    o.add<Coin>().value = 5;  // set after add: the hooks must see it
    o.tag = "Coin";
    SceneObject& sparkle = s.create("sparkle", &o);
    sparkle.add<Coin>().value = 1;
    SceneObject& hidden = s.create("hidden", &o);
    hidden.add<Coin>().value = 2;
    hidden.set_active(false);
    return o;
}

}  // namespace

TEST(Instantiate, BuildsTheWholeSubtreeBeforeItsHooksRun) {
    trace.clear();
    TestEngine e;
    e.start([](Scene&) {});
    e.frames(1);
    // awake and enable have run for the active objects by the time this returns; start waits for
    // the next frame.
    SceneObject& coin = e->scene().instantiate(build_coin);
    std::vector<std::string> expected{
        "coin.awake value=5 tag=Coin children=2", "coin.enable value=5 tag=Coin children=2",
        "sparkle.awake value=1 tag= children=0", "sparkle.enable value=1 tag= children=0"};
    EXPECT_EQ(trace, expected) << "the inactive child waits for its activation";
    trace.clear();
    e.frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"coin.start value=5 tag=Coin children=2",
                                               "sparkle.start value=1 tag= children=0"}));
    trace.clear();
    coin.find_child("hidden")->set_active(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"hidden.awake value=2 tag= children=0",
                                               "hidden.enable value=2 tag= children=0"}));
}

TEST(Instantiate, ANestedSpawnWaitsForTheOuterOneAndAFillerNamesItsObject) {
    trace.clear();
    TestEngine e;
    e.start([](Scene&) {});
    SceneObject& pile = e->scene().instantiate("pile", [&](SceneObject& o) {
        o.add<Coin>().value = 3;
        o.scene().instantiate(build_coin, &o);
        EXPECT_TRUE(trace.empty()) << "nothing wakes while the outer template still builds";
    });
    EXPECT_EQ(pile.name, "pile");
    // Three active objects, pile, coin and sparkle, log awake and enable each, which makes six;
    // the hidden child adds none. Parents come before children, so coin's awake is at index 2.
    ASSERT_EQ(trace.size(), 6u);
    EXPECT_EQ(trace[0], "pile.awake value=3 tag= children=1");
    EXPECT_EQ(trace[2], "coin.awake value=5 tag=Coin children=2");
}

TEST(Instantiate, DuringASceneBuildTheBuildsEndWakesIt) {
    trace.clear();
    TestEngine e;
    e.start([](Scene& s) {
        s.instantiate(build_coin);
        EXPECT_TRUE(trace.empty());
    });
    EXPECT_EQ(trace.size(), 4u);
    trace.clear();
    // Coin does not log on_disable, so switching off leaves the log empty. Switching on again logs
    // enable without a second awake, and hidden stays silent because it is itself inactive.
    e->scene().find("coin")->set_active(false);
    e->scene().find_including_inactive("coin")->set_active(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"coin.enable value=5 tag=Coin children=2",
                                               "sparkle.enable value=1 tag= children=0"}))
        << "objects spawned during a build answer activation later";
}
