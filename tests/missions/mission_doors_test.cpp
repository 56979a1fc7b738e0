// Notifications, and the doors at the stops: children boarding at a pick stop and getting off at
// a drop stop, and the pupil who walks off by herself.
#include "missions/mission_fixture.h"
#include "missions/studentWalk.h"
#include "platform/walker/nav_agent.h"

namespace {

using namespace mission_fixture;

// Drives the stops without a moving bus: the helpers put the current bus and cameras into the
// state an arrival leaves, then a test opens the door and runs frames until it closes. A test sets
// `customise` before run_career, because the hook runs while the scene is built, and calls the
// arrival helpers after it, because they work on the bus of the loaded scene.
class MissionDoorTest : public MissionTest {
  protected:
    // Level and mode are stored before the scene loads, so the controller finds them when it
    // starts. StartGame is called directly instead of through its button. Tests that call this in
    // a loop get a new scene each time and collect their child pointers again through `customise`.
    void run_career(int level) {
        prefs().set_int(keys::Level, level);
        set_mode(Mode::Career);
        start_mission();
        gm().StartGame();
    }
    // What the pick-stop rule does on arrival: freeze, stop view, the door panel once.
    void arrive_at_pick_stop() {
        bus_trigger().freeze();
        at("MainCamera").set_active(false);
        at("SecCamera").set_active(true);
        bus_trigger().stopDone = true;
        gm().OpenDoorPickPanel();
    }
    // What the drop-stop rules do on arrival: the children getting off appear, the panel once.
    void arrive_at_drop_stop() {
        bus_trigger().freeze();
        at("MainCamera").set_active(false);
        at("SecCamera").set_active(true);
        // add_drop_off builds these children inactive, so they first appear here, while the door
        // is still closed.
        for (auto& child : bus_trigger().dropObjects) child->set_active(true);
        // Calling this again while `stopDone` is set opens no second panel. A finished drop-off
        // clears the flag, which is what lets a second stop use this helper again.
        if (!bus_trigger().stopDone) {
            bus_trigger().stopDone = true;
            gm().dropOpenDoorPanel();
        }
    }
    // The parameter is spelled "opendor"; a corrected spelling here would read a different
    // parameter.
    bool door_open() { return bus_trigger().animator->get_bool("opendor"); }
    engine::Dashboard::Mode dashboard() { return gm().uIDashboardDisplay->mode(); }
    // Runs frames until `done` or `limit` seconds.
    template <class F>
    bool run_until(F done, double limit = 30) {
        // The limit is counted in frames of 1/60 second, so the default of 30 allows 1800 frames.
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            // The condition is tested before each frame, so one that already holds costs no time.
            // A condition may also record values, since it runs once per step.
            if (done()) return true;
            frames(1);
        }
        // Catches a condition that became true in the very last frame.
        return done();
    }
};

TEST_F(MissionDoorTest, ThreeNotificationsShowTheNewestAndCloseFourSecondsAfterTheFirst) {
    run_career(0);
    // The three notices come at 0, 1 and 2 seconds, so their closes are due at 4, 5 and 6.
    gm().ShowNotificationPanel("one");
    seconds(1);
    gm().ShowNotificationPanel("two");
    seconds(1);
    gm().ShowNotificationPanel("three");
    EXPECT_TRUE(active("notificationPanel"));
    EXPECT_EQ(text_of("notificationText"), "three");
    // This reaches 3.9 seconds, just before the first close; the next 0.2 passes it at 4.1.
    seconds(1.9);
    EXPECT_TRUE(active("notificationPanel"));
    seconds(0.2);
    EXPECT_FALSE(active("notificationPanel"));
    // The later closes still come; a notice shown in between goes with them.
    gm().ShowNotificationPanel("four");
    // "four" was shown at 4.1 seconds and would last until 8.1 by itself, but at 5.2 the close
    // belonging to "two" has already hidden it.
    seconds(1.1);
    EXPECT_FALSE(active("notificationPanel"));
}

TEST_F(MissionDoorTest, NoNotificationWhileTheFailureMessageShows) {
    run_career(0);
    gm().PreFail("Time is over");
    gm().ShowNotificationPanel("Coin collected");
    EXPECT_FALSE(active("notificationPanel"));
    // The fixture creates the text empty, so this shows that the notice was dropped before it was
    // written, not just hidden.
    EXPECT_EQ(text_of("notificationText"), "");
}

TEST_F(MissionDoorTest, BoardingEndsWhenTheChildMarkedLastArrives) {
    // Speeds: slow, middle, fast. Either the slowest or the fastest closes the door.
    const struct {
        const char* what;
        // Index into the speeds 0.8, 1.5 and 3. The paths are equally long, so speed alone sets
        // the order: with 0 the other two are in before the door closes, with 2 the marked child
        // arrives first and the others are still on their way.
        std::size_t last;
        int boarded;  // children who reach the door
    } cases[] = {{"slowest last", 0, 3}, {"fastest last", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<passengerMove*> children;
        customise = [&](MissionScene& m) { children = add_pick_stop(m, {0.8f, 1.5f, 3}, c.last); };
        run_career(0);
        arrive_at_pick_stop();
        EXPECT_TRUE(active("openDoorPanel"));
        seconds(2);
        // Nobody walks before the door opens.
        for (auto* child : children) EXPECT_EQ(child->w, 0);

        // Goes through the button, so its binding is tested as well; one frame has run by the time
        // of the checks below.
        click("OpenDoorPanel");
        EXPECT_TRUE(gm().opened);
        EXPECT_FALSE(active("openDoorPanel"));
        EXPECT_TRUE(active("cinematicView"));
        EXPECT_TRUE(door_open());
        EXPECT_EQ(dashboard(), engine::Dashboard::Mode::Off);
        EXPECT_EQ(gm().pickChild.size(), 3u);

        int arrived = 0;
        ASSERT_TRUE(run_until([&] { return !gm().opened; }));
        for (auto* child : children) arrived += child->w == 3 ? 1 : 0;
        EXPECT_EQ(arrived, c.boarded);
        // Holds for those who never reached the door too: closing takes every child of the stop
        // out of the scene.
        for (auto* child : children) EXPECT_FALSE(child->object().active_self());
        EXPECT_TRUE(active("MainCamera"));
        EXPECT_FALSE(active("SecCamera"));
        EXPECT_FALSE(active("cinematicView"));
        EXPECT_FALSE(door_open());
        EXPECT_EQ(dashboard(), engine::Dashboard::Mode::Full);
        // With the flag cleared, the next stop can open its panel.
        EXPECT_FALSE(bus_trigger().stopDone);
    }
}

TEST_F(MissionDoorTest, ABoardingChildWalksThePathOfTheSelectedBus) {
    // A stored bus past the list plays the last bus, and its children walk to that bus's door.
    const struct {
        int truck;
        const char* path;
    } cases[] = {{2, "PickPath0_2"}, {0, "PickPath0_0"}, {9, "PickPath0_3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.truck);
        std::vector<passengerMove*> children;
        customise = [&](MissionScene& m) { children = add_pick_stop(m, {2}, 0); };
        // Stored before the mission starts, because the bus is chosen from it there.
        prefs().set_int(keys::Truck, c.truck);
        run_career(0);
        arrive_at_pick_stop();
        gm().OpenDoorPanel();
        // The last of the four points. For bus 2 that is x = 3 - 0.5 * 4 = 1 and z = 2, so each
        // bus gives a different end.
        const engine::Vec3 end = at(c.path).child(3)->position();
        engine::Vec3 last_seen{};
        ASSERT_TRUE(run_until([&] {
            // Sampled before the test of `opened`, so the last value kept is the position at the
            // moment the door closed.
            last_seen = children[0]->object().position();
            return !gm().opened;
        }));
        EXPECT_LT(length(last_seen - end), passengerMove::kArrival + 0.1f);
        // Compares the object itself, because being near the right point would not prove which
        // path was chosen.
        EXPECT_EQ(children[0]->tempwaypoint.get(), &at(c.path));
    }
}

TEST_F(MissionDoorTest, AWalkingChildFacesWhereItGoesOnTheLevel) {
    std::vector<passengerMove*> children;
    customise = [&](MissionScene& m) {
        children = add_pick_stop(m, {1}, 0);
        // The first point is up a step: the child still stands upright.
        m.scene->find_including_inactive("PickPath0_0")->child(0)->set_position({1, 1, 0});
    };
    run_career(0);
    arrive_at_pick_stop();
    gm().OpenDoorPanel();
    // Five frames are a twelfth of a second: time to turn, but too short to reach the first point.
    frames(5);
    const engine::Vec3 forward = children[0]->object().rotation() * engine::Vec3{0, 0, 1};
    // The target is 1 up and 2 across, so looking straight at it would give a y of about 0.45.
    EXPECT_NEAR(forward.y, 0, 1e-4f);
    EXPECT_LT(forward.x, -0.9f);  // towards x = 1 from x = 3
}

TEST_F(MissionDoorTest, ThePathIsReadAgainEveryFrame) {
    std::vector<passengerMove*> children;
    customise = [&](MissionScene& m) { children = add_pick_stop(m, {1}, 0); };
    run_career(0);
    // Moves the whole path after the mission has started; a copy taken at the start would still
    // have z = 0 for the first point instead of 10. No door is opened, so the reading does not
    // depend on boarding.
    at("PickPath0_0").set_position({0, 0, 10});
    frames(1);
    EXPECT_NEAR(children[0]->points[0].z, at("PickPath0_0").child(0)->position().z, 1e-4f);
}

TEST_F(MissionDoorTest, WithoutAChildMarkedLastTheDoorStaysOpen) {
    customise = [&](MissionScene& m) {
        auto children = add_pick_stop(m, {3, 3}, 0);
        // Takes back the mark that add_pick_stop gave to child 0, leaving nobody to close the
        // door.
        children[0]->lastone = false;
    };
    run_career(0);
    arrive_at_pick_stop();
    gm().OpenDoorPanel();
    seconds(20);
    EXPECT_TRUE(gm().opened);
    EXPECT_TRUE(active("cinematicView"));
    EXPECT_EQ(dashboard(), engine::Dashboard::Mode::Off);
}

TEST_F(MissionDoorTest, TheDropOffEndsByTheRecordAndTheLevel) {
    // One row per outcome. `dropOnly` returns to driving without completing, `destination`
    // completes whatever the level, and with neither flag the level decides: 8 neither completes
    // nor returns to driving, the other levels tried complete.
    struct Case {
        const char* what;
        int level;
        bool dropOnly, destination;
        bool completes;
        bool driving_resumes;
    };
    const Case cases[] = {
        {"dropOnly", 16, true, false, false, true},
        {"destination", 10, false, true, true, false},
        {"destination on level 8", 8, false, true, true, false},
        {"destination on level 7", 7, false, true, true, false},
        {"level 8", 8, false, false, false, false},
        {"level 7", 7, false, false, true, false},
        {"any other level", 0, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DropPassenger*> walkers;
        customise = [&](MissionScene& m) {
            // The record is changed inside the hook, before the controller has started.
            auto& r = m.gm->myLevels[static_cast<std::size_t>(c.level)];
            r.dropOnly = c.dropOnly;
            r.destination = c.destination;
            walkers = add_drop_off(m, 0, 2, 1);
        };
        run_career(c.level);
        arrive_at_drop_stop();
        EXPECT_TRUE(active("dropopenDoorPanel"));
        seconds(1);
        for (auto* w : walkers) EXPECT_EQ(w->w, 0);
        click("dropOpenDoor");
        EXPECT_TRUE(gm().dropopened);
        EXPECT_TRUE(door_open());
        EXPECT_TRUE(active("cinematicViewDrop"));
        EXPECT_FALSE(active("dropopenDoorPanel"));
        // The drop view closes in every row, while `winOrlose` stays false in some, so the view is
        // the signal to wait for.
        ASSERT_TRUE(run_until([&] { return !active("cinematicViewDrop"); }));
        for (auto& child : bus_trigger().dropObjects) EXPECT_FALSE(child->active_self());
        EXPECT_FALSE(door_open());
        EXPECT_FALSE(bus_trigger().stopDone);
        EXPECT_EQ(gm().winOrlose, c.completes);
        EXPECT_EQ(active("precompletePanel"), c.completes);
        EXPECT_EQ(active("MainCamera"), c.driving_resumes);
        // Exactly one of the two cameras is on: the stop view remains unless driving resumes.
        EXPECT_EQ(active("SecCamera"), !c.driving_resumes);
        if (c.driving_resumes) {
            EXPECT_EQ(dashboard(), engine::Dashboard::Mode::Full);
        }
    }
}

TEST_F(MissionDoorTest, TheDropMessageIsNotWhatThePanelShows) {
    customise = [](MissionScene& m) { add_drop_off(m, 0, 1, 0); };
    run_career(7);
    arrive_at_drop_stop();
    gm().dropOpenDoor();
    ASSERT_TRUE(run_until([&] { return gm().winOrlose; }));
    EXPECT_EQ(text_of("precompletetext"), "Congrats !! You have achieved the target");
}

TEST_F(MissionDoorTest, ASecondDropOffNeitherHangsNorCompletesTwice) {
    // Preferences and recorded events last through both passes. The drop-only pass must come
    // first: it adds neither cash nor a completion, so the second pass counts from zero.
    for (bool drop_only : {true, false}) {
        SCOPED_TRACE(drop_only ? "dropOnly" : "completing");
        customise = [&](MissionScene& m) {
            m.gm->myLevels[16].dropOnly = drop_only;
            add_drop_off(m, 0, 2, 1);
        };
        run_career(16);
        for (int stop = 0; stop < 2; ++stop) {
            SCOPED_TRACE(stop);
            // Lets the bus go before the helper freezes it again, as when driving on to the next
            // stop.
            bus_trigger().release();
            arrive_at_drop_stop();
            EXPECT_TRUE(active("dropopenDoorPanel"));
            // The children wait for the door at the second stop too.
            seconds(1);
            EXPECT_TRUE(active("dropopenDoorPanel"));
            click("dropOpenDoor");
            ASSERT_TRUE(run_until([&] { return !active("cinematicViewDrop"); }));
            EXPECT_FALSE(bus_trigger().stopDone);
            EXPECT_FALSE(gm().dropopened);
        }
        // Gives a completion started at the second stop time to show up in the cash and the
        // events.
        seconds(5.1);
        EXPECT_EQ(prefs().get_int(keys::Cash), drop_only ? 0 : 500);
        int completions = 0;
        for (auto& e : events()) completions += e == "career_complete16" ? 1 : 0;
        EXPECT_EQ(completions, drop_only ? 0 : 1);
    }
}

TEST_F(MissionDoorTest, APupilWalksOffToHerEndPoint) {
    studentWalk* pupil = nullptr;
    customise = [&](MissionScene& m) {
        auto& o = marker(*m.scene, "Pupil", {0, 0, 20});
        o.add<engine::NavAgent>();
        pupil = &o.add<studentWalk>();
        pupil->endPOint = &marker(*m.scene, "endPOint", {6, 0, 20});
    };
    run_career(0);
    // She has her target as soon as the mission runs; no stop or door is involved.
    EXPECT_NEAR(pupil->agent->destination().x, 6, 1e-4f);
    // She has 6 units to walk and must end within 0.5, so an average of about 0.7 units per second
    // is enough.
    seconds(8);
    EXPECT_LT(length(at("Pupil").position() - engine::Vec3{6, 0, 20}), 0.5f);
}

}  // namespace
