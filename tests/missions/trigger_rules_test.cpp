// The bus's trigger rules: each tagged volume it drives into, with what it does at once, what
// follows in time (completions, the mine, the ride, towing, a stop's release) and the stop state
// that keeps a second door panel from showing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "missions/AirBalloonMove.h"
#include "missions/contact_fixture.h"

namespace {

using namespace contact_fixture;
using engine::Vec3;

// Compares axis by axis, so a failure names the coordinate that is off. The default tolerance of
// 0.001 suits objects placed at rest; a moving bus needs a wider one, as in the ride test.
void expect_at(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Checks shared by the single tests and by both parameter tables. They are public because the
// table rows are free lambdas that get the fixture as an argument and call them from outside the
// class.
class TriggerRules : public ContactTest {
  public:
    // The secondary camera looks from the stop's own camera pose; the driving camera is off.
    void expect_stop_view(const std::string& stop) {
        // A stop's camera pose is found by name: stop "T" has its view in "TView". The view is
        // looked up at the moment of the check, so the stop must still exist then.
        const SceneObject& view = at(stop + "View");
        expect_at(gm().SecCamera->position(), view.position());
        EXPECT_LT(engine::angle_between(gm().SecCamera->rotation(), view.rotation()), 0.01f);
        EXPECT_TRUE(active("SecCamera"));
        EXPECT_FALSE(active("MainCamera"));
    }
    bool dashboard_off() { return gm().uIDashboardDisplay->mode() == engine::Dashboard::Mode::Off; }
    // winOrlose is set by either outcome, so the flag alone does not tell a win from a loss. The
    // panel that is showing decides between this and failed().
    bool completed() { return gm().winOrlose && active("precompletePanel"); }
    bool failed() { return gm().winOrlose && active("prefailPanel"); }
};

// ---- What each tag does on entry -------------------------------------------------------------

// One row per tag: the level it needs (trigger "T" in lane 0) and what must hold right after the
// bus drove in.
struct EnterCase {
    const char* tag;
    Mode mode;
    // Runs while the level is being built, after the trigger and "Leaver" exist, to add what this
    // tag needs. Null means the bare trigger is enough.
    std::function<void(MissionScene&, SceneObject& trigger)> dress;
    // Runs straight after the bus entered, with no further time passing, so effects that come
    // later belong in the timed tests below.
    std::function<void(TriggerRules&)> check;
    std::function<void(TriggerRules&)> before = nullptr;  // after the start, before driving in
};

const EnterCase kEnterCases[] = {
    {"opendoor", Mode::Parking, nullptr,
     [](TriggerRules& t) { EXPECT_TRUE(t.rules().animator->get_bool("opendor")); }},
    {"camerachange", Mode::Parking, nullptr,
     [](TriggerRules& t) {
         // The row's last lambda has set both cameras the other way round before the bus drives
         // in, so these two lines prove a switch and not just the starting state.
         EXPECT_TRUE(t.active("MainCamera"));
         EXPECT_FALSE(t.active("SecCamera"));
     },
     [](TriggerRules& t) {
         // As a stop leaves them: the secondary camera on, the driving camera off.
         t.gm().MainCamera->set_active(false);
         t.gm().SecCamera->set_active(true);
     }},
    {"ParkingSpot", Mode::Parking, nullptr,
     [](TriggerRules& t) {
         EXPECT_TRUE(t.frozen());
         t.expect_stop_view("T");
         EXPECT_TRUE(t.rules().stopDone);
         EXPECT_TRUE(t.dashboard_off());
         EXPECT_TRUE(t.active("dropopenDoorPanel"));
         // "Leaver" is created inactive and listed in the bus's dropObjects, so finding it active
         // shows that the stop let its passengers off.
         EXPECT_TRUE(t.active("Leaver"));
     }},
    {"ParkBus", Mode::Parking,
     [](MissionScene& m, SceneObject& trigger) { ContactTest::checkpoint(m, trigger, "Next"); },
     [](TriggerRules& t) {
         EXPECT_TRUE(t.frozen());
         // Only the position is compared here. expect_stop_view would fail, since it also wants
         // the secondary camera on and the driving camera off, and this tag moves the secondary
         // camera without switching to it.
         expect_at(t.gm().SecCamera->position(), t.at("TView").position());
         EXPECT_TRUE(t.active("MainCamera")) << "the cameras are not switched";
         EXPECT_FALSE(t.active("SecCamera"));
         EXPECT_TRUE(t.active("Next"));
         EXPECT_FALSE(t.rules().stopDone);
     }},
    {"ParkingSpotOnly", Mode::Parking,
     [](MissionScene& m, SceneObject& trigger) { ContactTest::checkpoint(m, trigger, "Next"); },
     [](TriggerRules& t) {
         EXPECT_TRUE(t.active("Next"));
         EXPECT_TRUE(t.frozen());
         t.expect_stop_view("T");
         EXPECT_TRUE(t.dashboard_off());
         // Unlike "ParkingSpot", this tag freezes the bus without offering the doors. It ends the
         // mission by itself after 2.5 seconds, as the outcome table checks.
         EXPECT_FALSE(t.active("dropopenDoorPanel"));
     }},
    {"Fire", Mode::Career,
     [](MissionScene& m, SceneObject& trigger) { ContactTest::checkpoint(m, trigger, "Next"); },
     [](TriggerRules& t) {
         EXPECT_TRUE(t.active("Next"));
         EXPECT_TRUE(t.frozen());
         t.expect_stop_view("T");
         EXPECT_FALSE(t.gm().gameStart) << "the clock stops";
         EXPECT_TRUE(t.dashboard_off());
         EXPECT_TRUE(t.rules().Fire->get<engine::Animator>()->enabled());
     }},
    {"dropPoint", Mode::Career,
     [](MissionScene& m, SceneObject& trigger) { ContactTest::checkpoint(m, trigger, "Next"); },
     [](TriggerRules& t) {
         EXPECT_TRUE(t.active("Next"));
         t.expect_stop_view("T");
         EXPECT_TRUE(t.rules().stopDone);
         EXPECT_TRUE(t.active("dropopenDoorPanel"));
         EXPECT_TRUE(t.active("Leaver"));
         // The clock keeps running at a drop stop, in contrast to the "Fire" and "DinoPark" rows.
         EXPECT_TRUE(t.gm().gameStart);
     }},
    {"pickpoint", Mode::Career,
     [](MissionScene& m, SceneObject& trigger) { ContactTest::pick_point(m, trigger, "Next"); },
     [](TriggerRules& t) {
         EXPECT_TRUE(t.active("Next"));
         t.expect_stop_view("T");
         EXPECT_TRUE(t.rules().stopDone);
         EXPECT_TRUE(t.dashboard_off());
         EXPECT_TRUE(t.active("openDoorPanel"));
         EXPECT_FALSE(t.active("Leaver")) << "nobody gets off at a pick stop";
     }},
    {"DinoPark", Mode::Career, nullptr,
     [](TriggerRules& t) {
         EXPECT_TRUE(t.frozen());
         t.expect_stop_view("T");
         EXPECT_FALSE(t.gm().gameStart) << "the clock stops";
         EXPECT_TRUE(t.active("dropopenDoorPanel"));
         EXPECT_TRUE(t.active("Leaver"));
     }},
    {"Hurdle", Mode::Career,
     [](MissionScene& m, SceneObject& trigger) { ContactTest::checkpoint(m, trigger, "Next"); },
     [](TriggerRules& t) {
         EXPECT_TRUE(t.active("Next"));
         EXPECT_TRUE(t.frozen());
         t.expect_stop_view("T");
         EXPECT_EQ(t.notification(), "Your bus is getting a wash");
     }},
    {"fireon", Mode::Career,
     [](MissionScene&, SceneObject& trigger) {
         // The effect comes from the trigger's own component, not from the bus, so each trigger
         // can bring a different one. It is found afterwards by the name given here.
         trigger.add<ExtraEffect>().effect = effect_named("Blaze");
     },
     [](TriggerRules& t) {
         ASSERT_TRUE(t.alive("Blaze"));
         expect_at(t.at("Blaze").position(), t.at("T").position());
         EXPECT_TRUE(t.active("Bus0Fire"));
         EXPECT_FALSE(t.frozen());
         EXPECT_TRUE(t.alive("T")) << "the prop stays";
     }},
    {"earthquake", Mode::Career,
     [](MissionScene&, SceneObject& trigger) {
         trigger.add<ExtraEffect>().effect = effect_named("Dust");
     },
     [](TriggerRules& t) {
         ASSERT_TRUE(t.alive("Dust"));
         expect_at(t.at("Dust").position(), t.at("T").position());
         EXPECT_EQ(t.notification(), "Hurry up\nReach fire station on time");
         // The earthquake spawns its effect just as "fireon" does but must leave the bus's own
         // fire off. This line keeps the two tags apart.
         EXPECT_FALSE(t.active("Bus0Fire"));
         EXPECT_FALSE(t.frozen());
     }},
    {"FinishParking", Mode::Parking,
     [](MissionScene&, SceneObject& trigger) { trigger.child(0)->set_active(false); },
     [](TriggerRules& t) {
         EXPECT_FALSE(t.active("Vehicle_camera"));
         // The row hides the trigger's first child while the level is built, so that the view is
         // expected to come on through driving in.
         EXPECT_TRUE(t.active("TView"));
         EXPECT_TRUE(t.frozen());
         EXPECT_TRUE(t.dashboard_off());
     }},
};

// Joins the shared checks with gtest's parameter source, so that one test body runs once for each
// row of the table.
class EnterTable : public TriggerRules, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTable, DrivingInDoesWhatTheTagSays) {
    const EnterCase& c = GetParam();
    // The level has to be assigned before begin, because the objects it creates, such as "T", are
    // looked up only after the start. It captures by reference, which holds as long as it runs
    // within this test body.
    level = [&](MissionScene& m) {
        auto& t = stop(m, "T", c.tag, 0);
        auto& leaver = m.scene->create("Leaver");
        leaver.set_active(false);
        // Bus 0 is the one driven here, so its trigger rules are the ones that need the list. This
        // is set for each row, so that rows expecting nobody to get off can fail if somebody does.
        m.gm->BusPlayers[0]->get<BusTrigger>()->dropObjects = {&leaver};
        if (c.dress) c.dress(m, t);
    };
    begin(c.mode);
    // Starts from a full dashboard so that dashboard_off() in a row can only hold if entering the
    // trigger turned it off.
    gm().uIDashboardDisplay->set_mode(engine::Dashboard::Mode::Full);
    // Has to come after begin, since it changes objects of the started mission, and before the bus
    // drives in, since it sets the state the trigger must alter.
    if (c.before) c.before(*this);
    drive_into(at("T"));
    c.check(*this);
}

// The tag serves as the test's name. gtest accepts only letters, digits and underscores there and
// wants names unique, so a tag can have one row in this table and may not contain spaces.
INSTANTIATE_TEST_SUITE_P(BusTrigger, EnterTable, ::testing::ValuesIn(kEnterCases),
                         [](const auto& p) { return std::string(p.param.tag); });

// A bay to be backed into marks its inner end under its spot: the spot takes the bus only with
// its rear towards that end, and tells a bus driven in nose first to back in.
TEST_F(TriggerRules, AReverseBayCountsOnlyABusBackedIn) {
    for (float end_ahead : {3.0f, -3.0f}) {  // the bus faces +z: the end before it, or behind it
        SCOPED_TRACE(testing::Message() << "bay end at z " << end_ahead);
        level = [&](MissionScene& m) {
            auto& spot = stop(m, "T", "ParkingSpotOnly", 0);
            checkpoint(m, spot, "Next");
            // Parented to the spot, so the offset is relative to it. At +3 the end lies before the
            // nose and the bus has driven in forwards; at -3 it lies behind the rear and the bus
            // counts as backed in.
            m.scene->create("BayEnd", &spot).set_local_position({0, 0, end_ahead});
        };
        begin();
        drive_into(at("T"));
        const bool backed_in = end_ahead < 0;
        EXPECT_EQ(frozen(), backed_in);
        EXPECT_EQ(active("Next"), backed_in);
        if (!backed_in) {
            EXPECT_EQ(notification(), "Back into the bay:\nrear first");
        }
        // Three seconds is longer than the 2.5 this tag takes to complete. A bus that came in nose
        // first must therefore still have no result, which shows that no countdown was started for
        // it.
        seconds(3);
        EXPECT_EQ(completed(), backed_in);
    }
}

TEST_F(TriggerRules, LeavingTheDoorVolumeClosesTheDoors) {
    level = [&](MissionScene& m) { stop(m, "DoorVolume", "opendoor", 0); };
    begin();
    drive_into(at("DoorVolume"));
    EXPECT_TRUE(rules().animator->get_bool("opendor"));
    leave();
    EXPECT_FALSE(rules().animator->get_bool("opendor"));
}

TEST_F(TriggerRules, CheckpointAdvancesHidesItsMarkerTellsAndGoes) {
    level = [&](MissionScene& m) {
        // Three variants in a row: "A" has a next checkpoint and a message, "B" has a next one but
        // no message, and "C" has neither.
        auto& a = checkpoint(m, stop(m, "A", "Checkpoints", 0), "AfterA");
        a.showNotification = true;
        a.notification = "Turn left at the school";
        checkpoint(m, stop(m, "B", "Checkpoints", 1), "AfterB");  // says nothing
        stop(m, "C", "Checkpoints", 2).add<nextCheckpoint>();     // the last: no next one
    };
    begin();
    drive_into(at("A"));
    const double entered = now();
    EXPECT_TRUE(active("AfterA"));
    EXPECT_FALSE(at("ACube").get<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(notification(), "Turn left at the school");
    EXPECT_FALSE(frozen());
    // The checks at 0.15 and 0.25 seconds enclose the removal, which is due about 0.2 seconds
    // after entering. The checkpoint must outlive the frame in which it was entered.
    run_until(entered + 0.15);
    EXPECT_TRUE(alive("A"));
    run_until(entered + 0.25);
    EXPECT_FALSE(alive("A"));

    // Takes down the message from "A" first. Otherwise it would still be showing at "B", and the
    // silence of "B" could not be told from it.
    gm().CloseNotificationPanel();
    drive_into(at("B"));
    EXPECT_TRUE(active("AfterB"));
    EXPECT_EQ(notification(), "(none)");
    drive_into(at("C"));
    // Long enough for the same short delay to pass. The last checkpoint must go as well, although
    // it has no next object to switch on.
    seconds(0.3);
    EXPECT_FALSE(alive("C"));
}

TEST_F(TriggerRules, CoinAddsExactlyTenAndGoesATenthOfASecondLater) {
    level = [&](MissionScene& m) {
        // The coins stand at z 25 and 33, so the bus meets them one after the other and the
        // balance can be read between them.
        for (int i = 0; i < 2; ++i) {
            auto& coin =
                contact_scene::trigger_box(*m.scene, "Coin" + std::to_string(i), "coin",
                                           {0, 1, 25.0f + 8.0f * static_cast<float>(i)}, {1, 2, 1});
            coin.add<AirBalloonMove>().coinCollected = effect_named("Sparkle");
        }
    };
    prefs().set_int("Cash", 1234);
    begin();
    // Driven through both, on the throttle.
    auto* vehicle = bus().get<engine::Vehicle>();
    vehicle->drive(engine::DriveSource::Autopilot, {1, 0, 0, false});
    double first_gone = 0, collected = 0;
    // The limit of 1200 frames is 20 seconds at 60 frames a second. A bus that misses the coins
    // then fails the checks below instead of keeping the loop running.
    for (int f = 0; f < 60 * 20 && alive("Coin1"); ++f) {
        frames(1);
        // Both times are read at the end of a frame and kept only the first time. If the balance
        // never reads exactly 1244, as with a wrong amount, collected stays 0 and the assertion
        // after the loop reports it.
        if (collected == 0 && prefs().get_int("Cash") == 1244) collected = now();
        if (first_gone == 0 && !alive("Coin0")) first_gone = now();
    }
    vehicle->drive(engine::DriveSource::Autopilot, {0, 1, 0, false});
    ASSERT_GT(collected, 0) << "the bus reached the first coin";
    // The tolerance is one frame, because removal can only be seen on whole frames and may show up
    // to a frame away from the exact tenth of a second.
    EXPECT_NEAR(first_gone - collected, 0.1, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(alive("Coin1"));
    EXPECT_EQ(prefs().get_int("Cash"), 1254);
    // The tally counts value, not pieces: two coins of ten make 20. It is kept beside the stored
    // balance, which has gone from 1234 to 1254.
    EXPECT_EQ(gm().coinsTaken, 20) << "the mission's own tally, for its result";
    EXPECT_EQ(game_.scene().find_all_named("Sparkle").size(), 2u);
    EXPECT_FALSE(frozen());
}

TEST_F(TriggerRules, ACoinOnABalanceAtTheTopOfTheIntegersStopsThere) {
    level = [&](MissionScene& m) {
        auto& coin = contact_scene::trigger_box(*m.scene, "Coin", "coin", {0, 1, 25}, {1, 2, 1});
        coin.add<AirBalloonMove>().coinCollected = effect_named("Sparkle");
    };
    // Four below the limit, so adding ten would pass it by six. The sum must stop at INT_MAX,
    // since signed overflow is undefined in C++ and could leave a negative balance.
    prefs().set_int("Cash", INT_MAX - 4);
    begin();
    auto* vehicle = bus().get<engine::Vehicle>();
    vehicle->drive(engine::DriveSource::Autopilot, {1, 0, 0, false});
    for (int f = 0; f < 60 * 20 && alive("Coin"); ++f) frames(1);
    vehicle->drive(engine::DriveSource::Autopilot, {0, 1, 0, false});
    ASSERT_FALSE(alive("Coin")) << "the bus reached the coin";
    EXPECT_EQ(prefs().get_int("Cash"), INT_MAX);
}

// ---- What follows in time --------------------------------------------------------------------

struct OutcomeCase {
    const char* tag;
    Mode mode;
    double after;  // seconds from entering to the outcome
    // True expects the completion panel, false the failure panel with the mine's message. A new
    // failing tag with another text would need its own check.
    bool completes;
};

class OutcomeTable : public TriggerRules, public ::testing::WithParamInterface<OutcomeCase> {};

// Checks a tenth of a second on either side of the due time. For "ParkingSpotOnly" there must be
// no result at 2.4 seconds and a completed mission at 2.6.
TEST_P(OutcomeTable, TheMissionEndsThatLongAfterEntering) {
    const OutcomeCase& c = GetParam();
    level = [&](MissionScene& m) { checkpoint(m, stop(m, "T", c.tag, 0), "Next"); };
    begin(c.mode);
    drive_into(at("T"));
    const double entered = now();
    run_until(entered + c.after - 0.1);
    EXPECT_FALSE(gm().winOrlose) << c.tag;
    run_until(entered + c.after + 0.1);
    if (c.completes) {
        EXPECT_TRUE(completed()) << c.tag;
    } else {
        EXPECT_TRUE(failed()) << c.tag;
        EXPECT_EQ(text_of("prefailtext"), "You ran over land mine");
    }
    EXPECT_TRUE(frozen()) << "the bus stays where it stopped";
}

INSTANTIATE_TEST_SUITE_P(BusTrigger, OutcomeTable,
                         ::testing::Values(OutcomeCase{"ParkingSpotOnly", Mode::Parking, 2.5, true},
                                           OutcomeCase{"Fire", Mode::Career, 8, true},
                                           OutcomeCase{"FinishParking", Mode::Parking, 1.5, true},
                                           OutcomeCase{"mine", Mode::Career, 3, false}),
                         [](const auto& p) { return std::string(p.param.tag); });

TEST_F(TriggerRules, MineBlowsUpAtOnce) {
    level = [&](MissionScene& m) { stop(m, "Mine", "mine", 0); };
    begin(Mode::Career);
    // Taken before the mine is reached, because other sounds may have played since the start; only
    // the difference of one counts.
    const unsigned shots = rules().audioSource->plays();
    drive_into(at("Mine"));
    const double entered = now();
    ASSERT_TRUE(alive("Explosion"));
    // The explosion belongs where the mine lies and stands upright, whatever the pose of the bus
    // that set it off.
    expect_at(at("Explosion").position(), lane(0));
    EXPECT_LT(engine::angle_between(at("Explosion").rotation(), engine::Quat::identity()), 0.01f);
    EXPECT_EQ(rules().audioSource->plays(), shots + 1);
    auto played = rules().audioSource->take_one_shots();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, "explosion");
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(active("Bus0Fire"));
    // The mine is gone long before the failure that is due three seconds after entering, so that
    // failure must not depend on the mine object still being there.
    run_until(entered + 0.15);
    EXPECT_FALSE(alive("Mine"));
}

TEST_F(TriggerRules, MineFailsNothingOnceAnotherOutcomeBegan) {
    level = [&](MissionScene& m) { stop(m, "Mine", "mine", 0); };
    begin(Mode::Career);
    drive_into(at("Mine"));
    seconds(1);
    // Completes the mission one second into the mine's three. The check comes at 3.5 seconds,
    // after the failure was due, and the failure must have found the outcome already taken.
    gm().PreComplete("Level completed successfully");
    seconds(2.5);
    EXPECT_TRUE(completed());
    EXPECT_FALSE(active("prefailPanel"));
    EXPECT_EQ(text_of("prefailtext"), "");
}

TEST_F(TriggerRules, WashHurdleReleasesTheBusAndGoes) {
    level = [&](MissionScene& m) { checkpoint(m, stop(m, "Wash", "Hurdle", 0), "Next"); };
    begin(Mode::Career);
    drive_into(at("Wash"));
    const double entered = now();
    // The release is due at about 4.5 seconds, between the two checks. The wash outlives it for a
    // moment and is gone by 5.1, so the bus is let go before its trigger disappears.
    run_until(entered + 4.4);
    EXPECT_TRUE(frozen());
    run_until(entered + 4.6);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(alive("Wash"));
    run_until(entered + 5.1);
    EXPECT_FALSE(alive("Wash"));
}

// "Fire" and "DinoPark" stop the clock where it stood.
TEST_F(TriggerRules, FireAndDinoParkStopTheClock) {
    for (const char* tag : {"Fire", "DinoPark"}) {
        level = [&](MissionScene& m) { checkpoint(m, stop(m, "T", tag, 0), "Next"); };
        begin(Mode::Career);
        drive_into(at("T"));
        // maxTime is the running clock itself, so it is read right after entering and must be
        // unchanged a second later.
        const float left = gm().maxTime;
        seconds(1);
        EXPECT_FLOAT_EQ(gm().maxTime, left) << tag;
    }
}

// ---- Pick and drop stops: halting, leaving, one door panel at a time -------------------------

TEST_F(TriggerRules, PickStopReleasesTheHaltedBusAndGoesAfterItsDelay) {
    level = [&](MissionScene& m) { pick_point(m, stop(m, "Stop", "pickpoint", 0), "Next"); };
    begin(Mode::Career);
    drive_into(at("Stop"));
    const double entered = now();
    // Frozen, the bus reads 0 km/h: the next step inside finds it halted and lets it go.
    seconds(0.1);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(rules().stopDone);
    EXPECT_TRUE(active("openDoorPanel")) << "the panel stays";
    // The stop goes between 2.0 and 2.25 seconds after entering. stopDone is cleared later, by
    // 3.1, so clearing it cannot rely on the stop object.
    run_until(entered + 2.0);
    EXPECT_TRUE(alive("Stop"));
    run_until(entered + 2.25);
    EXPECT_FALSE(alive("Stop"));
    run_until(entered + 3.1);
    EXPECT_FALSE(rules().stopDone) << "LoadLuggage";
}

TEST_F(TriggerRules, DropStopLetsAHaltedBusGoToo) {
    level = [&](MissionScene& m) { stop(m, "Drop", "dropPoint", 0); };
    begin(Mode::Career);
    drive_into(at("Drop"));
    seconds(0.1);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(rules().stopDone) << "cleared only by the drop-off";
    // Together with the 0.1 seconds above this is 2.3 seconds after entering, past the delay after
    // which a pick stop also goes. The door panel must outlast the stop.
    seconds(2.2);
    EXPECT_FALSE(alive("Drop"));
    EXPECT_TRUE(active("dropopenDoorPanel"));
}

// Only a bus that has come to a halt (2 km/h or less) makes a stop go.
TEST_F(TriggerRules, AStopStaysWhileTheBusInsideItStillMoves) {
    level = [&](MissionScene& m) { stop(m, "Stop", "pickpoint", 3); };
    begin(Mode::Career);
    auto* vehicle = bus().get<engine::Vehicle>();
    auto* volume = at("Stop").get<engine::BoxCollider>();
    vehicle->drive(engine::DriveSource::Autopilot, {1, 0, 0, false});
    // Gets the bus clearly above the 2 km/h limit. The frame limit ends the loop if it never gets
    // there, and the assertion below then stops the test.
    for (int f = 0; f < 600 && vehicle->speed_kmh() < 5; ++f) frames(1);
    ASSERT_GE(vehicle->speed_kmh(), 5);
    // Calls the handler directly with the stop's volume, so the speed at that moment is known
    // exactly, without having to catch the bus while it passes through.
    rules().on_trigger_stay(*volume);
    // Longer than the two seconds or so after which a stop goes once the bus has halted, so a
    // removal started by mistake would show here.
    seconds(2.5);
    EXPECT_TRUE(alive("Stop"));
    vehicle->drive(engine::DriveSource::Autopilot, {0, 1, 0, true});
    for (int f = 0; f < 600 && vehicle->speed_kmh() > 2; ++f) frames(1);
    ASSERT_LE(vehicle->speed_kmh(), 2);
    rules().on_trigger_stay(*volume);
    seconds(2.2);
    EXPECT_FALSE(alive("Stop"));
}

TEST_F(TriggerRules, SecondPickStopWithinThreeSecondsShowsNoSecondPanel) {
    level = [&](MissionScene& m) {
        stop(m, "A", "pickpoint", 0);
        stop(m, "B", "pickpoint", 1);
    };
    begin(Mode::Career);
    drive_into(at("A"));
    EXPECT_TRUE(active("openDoorPanel"));
    // Hidden by hand, so that a panel seen after "B" could only have been opened by "B".
    gm().openDoorPanel->set_active(false);  // the player has dealt with the first panel
    // One second keeps the second stop inside the three for which stopDone stays set after the
    // first. The camera still moves to "B", so only the panel is held back.
    seconds(1);
    drive_into(at("B"), 8);
    EXPECT_LT(engine::length(body().velocity()), 0.2f) << "frozen, it came to rest at once";
    expect_stop_view("B");
    EXPECT_FALSE(active("openDoorPanel"));
    EXPECT_TRUE(rules().stopDone);
}

TEST_F(TriggerRules, ADropStopWhileAPanelIsUpStillLetsItsPassengersOff) {
    level = [&](MissionScene& m) {
        stop(m, "Pick", "pickpoint", 0);
        stop(m, "Drop", "dropPoint", 1);
        auto& leaver = m.scene->create("Leaver");
        leaver.set_active(false);
        m.gm->BusPlayers[0]->get<BusTrigger>()->dropObjects = {&leaver};
    };
    begin(Mode::Career);
    drive_into(at("Pick"));
    // After half a second the first stop has let the bus go, but stopDone is still set. The drop
    // must then hold back its panel yet still switch on the passengers, so the two may not share
    // one condition.
    seconds(0.5);
    drive_into(at("Drop"));
    EXPECT_TRUE(active("Leaver"));
    EXPECT_FALSE(active("dropopenDoorPanel"));
    expect_stop_view("Drop");
}

// ---- The ride and towing ---------------------------------------------------------------------

TEST_F(TriggerRules, RideCarriesTheBusNineSecondsThenItFallsFromThere) {
    level = [&](MissionScene& m) { stop(m, "Ferry", "kinematic", 0); };
    begin();
    drive_into(at("Ferry"));
    const double entered = now();
    // The ride moves the trigger's first child, and the bus hangs on that child and not on the
    // trigger itself.
    SceneObject& carrier = *at("Ferry").child(0);
    EXPECT_EQ(bus().parent(), &carrier);
    EXPECT_EQ(notification(), "Stop here and Wait");
    EXPECT_TRUE(frozen());
    EXPECT_FALSE(body().use_gravity());

    // The carrier lifts the bus up and across.
    const Vec3 start = bus().position();
    while (now() < entered + 8.9) {
        // Moves a little each frame, as an animation would. In 8.9 seconds at 60 frames a second
        // that makes about 534 steps, some 26 units across and 10 up, well over the limits checked
        // below.
        carrier.set_position(carrier.position() + Vec3{0.05f, 0.02f, 0});
        frames(1);
    }
    const Vec3 carried = bus().position();
    EXPECT_GT(carried.x, start.x + 10);
    EXPECT_GT(carried.y, start.y + 4);
    EXPECT_EQ(bus().parent(), &carrier);
    EXPECT_TRUE(frozen());

    // Just past the ninth second. The bus must keep its place in the world when it loses its
    // parent, and so little time has passed that it has hardly begun to fall.
    run_until(entered + 9.02);
    EXPECT_EQ(bus().parent(), nullptr);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(body().use_gravity());
    expect_at(bus().position(), carried, 0.05f);
    seconds(0.5);
    EXPECT_LT(bus().position().y, carried.y - 0.5f) << "it falls from where it was carried";
}

TEST_F(TriggerRules, TowingHooksTheBrokenBusOnBehindTheDrivenBus) {
    level = [&](MissionScene& m) { pick_point(m, stop(m, "Broken", "brokeBus", 0), "Mechanic"); };
    // Chooses a bus other than the first, so that the trolley check below can tell the driven
    // bus's index from a fixed 0.
    prefs().set_int("Truck", 2);
    begin(Mode::Career);
    ASSERT_EQ(gm().currentBus, 2);
    drive_into(at("Broken"));
    const double entered = now();
    EXPECT_EQ(gm().vehicleCamera->mode, engine::VehicleCamera::Mode::Cinematic);
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(active("Mechanic"));

    run_until(entered + 2.95);
    EXPECT_TRUE(frozen());
    EXPECT_FALSE(active("Trolley2"));
    run_until(entered + 3.02);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(gm().vehicleCamera->mode, engine::VehicleCamera::Mode::Chase);
    // The trolley's number must match currentBus, here 2. The loop after it makes sure that no
    // other bus's trolley came on with it.
    EXPECT_TRUE(active("Trolley2"));
    for (const char* other : {"Trolley0", "Trolley1", "Trolley3"}) EXPECT_FALSE(active(other));
    EXPECT_EQ(notification(), "Great\nTake the broken bus to mechanic");
    EXPECT_TRUE(alive("Broken"));
    run_until(entered + 3.15);
    EXPECT_FALSE(alive("Broken"));
}

// ---- The bus stays frozen where the rules say nothing releases it ----------------------------

TEST_F(TriggerRules, ParkingSpotsKeepTheBusFrozen) {
    for (const char* tag : {"ParkingSpot", "ParkBus", "DinoPark"}) {
        level = [&](MissionScene& m) { stop(m, "T", tag, 0); };
        begin(Mode::Career);
        drive_into(at("T"));
        // Far longer than the tenth of a second in which a halted bus is let go at a pick stop, so
        // that kind of release would show here.
        seconds(4);
        EXPECT_TRUE(frozen()) << tag;
    }
}

// After a stop the bus drives off again, however long it stood there.
TEST_F(TriggerRules, TheBusDrivesOffAfterAPickStop) {
    level = [&](MissionScene& m) { stop(m, "Stop", "pickpoint", 0); };
    begin(Mode::Career);
    drive_into(at("Stop"));
    // By now the bus is released, the stop has gone and stopDone is cleared, all of which happens
    // in a little over three seconds. What remains is whether the bus still answers the throttle.
    seconds(10);  // boarding takes its time
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(rules().stopDone);
    auto* vehicle = bus().get<engine::Vehicle>();
    vehicle->drive(engine::DriveSource::Autopilot, {1, 0, 0, false});
    seconds(2);
    EXPECT_GT(vehicle->speed_kmh(), 5);
}

}  // namespace
