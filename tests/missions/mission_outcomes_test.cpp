// The running mission: the clock and the HUD texts, parking hits, failure and completion with
// their panels, progress, reward, events and ad requests, and the result and pause buttons.
#include <climits>
#include <limits>

#include "missions/mission_fixture.h"
#include "platform/vehicle/vehicle.h"

namespace {

using namespace mission_fixture;

// Plays whole missions in simulated time and compares what the player sees with what is stored:
// HUD texts, panels, preferences, events and ad requests. The helpers write the mode and the
// stored level before start_mission, because the scene takes both at its start. In career and
// parking an outcome has two steps, a message at once and the result panel five seconds later, so
// the checks step to just before and just after that mark. Pausing scales the game clock, which
// holds those delayed calls back too.
class MissionOutcomeTest : public MissionTest {
  protected:
    // A career mission at `level` with its clock running.
    void run_career(int level, float max_time = 180) {
        // Set before start_mission so that the record is changed for the scene about to run. The
        // lambda copies level and max_time, since it is stored and runs after this statement.
        // level is used as an index and must lie inside myLevels.
        customise = [level, max_time](MissionScene& m) {
            m.gm->myLevels[static_cast<std::size_t>(level)].maxTime = max_time;
        };
        prefs().set_int(keys::Level, level);
        set_mode(Mode::Career);
        start_mission();
        // Skips the ten-second intro, so the times in the tests count from here.
        gm().StartGame();
    }
    // No StartGame follows: a parking start already has live controls, and its clock stands still.
    void run_parking(int level) {
        prefs().set_int(keys::PLevel, level);
        set_mode(Mode::Parking);
        start_mission();
    }
    // The ad requests made since the last call.
    std::vector<std::string> new_ads() {
        const auto& all = ad_requests();
        // Copies the tail that starts at ads_seen_: with 4 requests seen and 7 recorded, the last
        // 3 come back. The list must not shrink between calls, or the first iterator would lie
        // past the end.
        std::vector<std::string> fresh(all.begin() + static_cast<long>(ads_seen_), all.end());
        ads_seen_ = all.size();
        return fresh;
    }
    // GoogleTest builds a new fixture for each test, so the count begins at 0 there.
    std::size_t ads_seen_ = 0;
};

TEST(MissionClockText, ReadsAsTheHudShowsIt) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {300, "05:00"},  {90, "01:30"}, {61.9f, "01:01"}, {60, "01:00"},   {59.6f, "0:60"},
        {59.4f, "0:59"}, {5, "0:5"},    {2.5f, "0:2"},    {3.5f, "0:4"},   {0, "0:0"},
        {-0.3f, "0:0"},  {-5, "0:0"},   {3599, "59:59"},  {3600, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(mission_clock_text(c.seconds), c.text) << c.seconds;
}

TEST_F(MissionOutcomeTest, TheHudShowsClockCoinsAndHitsEveryFrame) {
    prefs().set_int(keys::Cash, 1234);
    run_career(0, 90);
    frames(1);
    // One frame has taken a little off the 90 seconds, and with the fraction cut anything from 89
    // up to 90 reads 01:29.
    EXPECT_EQ(text_of("gameTimer"), "01:29");
    EXPECT_EQ(text_of("coinsText"), "1234");
    EXPECT_EQ(text_of("hitChanceText"), "0 / 8");
    // The coins change in the store alone, so the next text shows that the HUD rereads the key
    // while the mission runs.
    prefs().set_int(keys::Cash, 1300);
    frames(1);
    EXPECT_EQ(text_of("coinsText"), "1300");
}

TEST_F(MissionOutcomeTest, TimeOverInCareerFailsWithTheMessageThenThePanelFiveSecondsLater) {
    run_career(6, 90);
    // Leaves about 60.1 seconds, where the fraction is still cut: 01:00. The next 0.8 leaves about
    // 59.3, which rounds to 59; a stop between 59.5 and 60 would read 0:60.
    seconds(29.9);
    EXPECT_EQ(text_of("gameTimer"), "01:00");
    seconds(0.8);
    EXPECT_EQ(text_of("gameTimer"), "0:59");
    // Drops the requests made so far, so that the list compared at the end holds those of the
    // failure alone.
    new_ads();
    // 29.9, 0.8 and 59.2 make 89.9 of the 90 seconds, just short of the end; the 0.1 after it uses
    // up the rest.
    seconds(59.2);
    EXPECT_FALSE(gm().winOrlose);
    seconds(0.1);
    EXPECT_TRUE(gm().winOrlose);
    EXPECT_FALSE(gm().gameStart);
    EXPECT_TRUE(active("prefailPanel"));
    EXPECT_EQ(text_of("prefailtext"), "Time is over");
    EXPECT_EQ(text_of("gameTimer"), "0:0");
    EXPECT_EQ(game_.audio().volume, 0);
    EXPECT_EQ(gm().uIDashboardDisplay->mode(), engine::Dashboard::Mode::Off);
    // The event belongs to the result panel, not to the message, so it must still be missing here.
    EXPECT_FALSE(has_event("career_fail6"));
    seconds(4.9);
    EXPECT_FALSE(active("levelFailPanel"));
    seconds(0.2);
    EXPECT_FALSE(active("prefailPanel"));
    EXPECT_TRUE(active("levelFailPanel"));
    EXPECT_TRUE(has_event("career_fail6"));
    const std::vector<std::string> ads = {"banner-hide", "rect-show", "interstitial"};
    EXPECT_EQ(new_ads(), ads);
}

TEST_F(MissionOutcomeTest, ParkingCountsSevenHitsAndFailsOnTheEighth) {
    run_parking(0);
    // The 0.6 seconds between hits is longer than the half second in which further contacts are
    // ignored, so all seven count.
    for (int i = 0; i < 7; ++i) {
        gm().GameHitOver();
        seconds(0.6);
    }
    EXPECT_EQ(text_of("hitChanceText"), "7 / 8");
    EXPECT_FALSE(gm().winOrlose);
    // The eighth hit ends the mission instead of being shown, so the text stays at 7 / 8.
    gm().GameHitOver();
    EXPECT_EQ(text_of("hitChanceText"), "7 / 8");
    EXPECT_TRUE(active("prefailPanel"));
    EXPECT_EQ(text_of("prefailtext"), "Drive Carefully!\n You hit many times");
    seconds(5.1);
    EXPECT_TRUE(active("levelFailPanel"));
    EXPECT_TRUE(has_event("parking_fail0"));
}

TEST_F(MissionOutcomeTest, ContactsWithinHalfASecondOfAHitCountOnce) {
    run_parking(0);
    gm().GameHitOver();
    // Read with no frame in between, so GameHitOver itself has to write the text.
    EXPECT_EQ(text_of("hitChanceText"), "1 / 8");
    seconds(0.3);
    gm().GameHitOver();
    frames(1);
    EXPECT_EQ(text_of("hitChanceText"), "1 / 8");
    // Each contact schedules its own re-arm, so the next hit counts half a second after the first.
    seconds(0.3);
    // This is 0.6 seconds after the first hit and 0.3 after the ignored contact. Had that contact
    // pushed the re-arm back to 0.8, this hit would be lost and the count would stay at 1.
    gm().GameHitOver();
    EXPECT_EQ(gm().hit, 2);
}

TEST_F(MissionOutcomeTest, CareerAndFreeDrivingCountNoHits) {
    run_career(0);
    // Ten spaced contacts are more than the eight that fail a parking mission, so a counter
    // running here would show in both checks.
    for (int i = 0; i < 10; ++i) {
        gm().GameHitOver();
        seconds(0.6);
    }
    EXPECT_EQ(gm().hit, 0);
    EXPECT_FALSE(gm().winOrlose);
}

TEST_F(MissionOutcomeTest, CompletionRaisesTheProgressKeyButNeverLowersIt) {
    // Completing index 4 offers 5, the index plus one, and the larger of that and the stored
    // number is kept: 3 and 0 rise to 5, while 7 stays.
    const struct { int stored, after; } cases[] = {{7, 7}, {3, 5}, {5, 5}, {0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().set_int(keys::levelComplete, c.stored);
        run_career(4);
        gm().PreComplete("Level completed successfully");
        EXPECT_EQ(prefs().get_int(keys::levelComplete), c.after);
        EXPECT_FALSE(active("Comingsoonpanel"));
        // Reads the button's own flag, because the result panel is not up yet at this point.
        EXPECT_TRUE(at("Nextbutton").active_self());
    }
}

TEST_F(MissionOutcomeTest, CompletionShowsTheModesOwnTextAndPaysFiveSecondsLater) {
    const struct {
        Mode mode;
        const char* text;
        const char* event;
        std::string_view key;
    } cases[] = {
        {Mode::Career, "Congrats !! You have achieved the target", "career_complete2",
         keys::levelComplete},
        {Mode::Parking, " You Parked your Bus successfully ", "parking_complete2",
         keys::PlevelComplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, the progress and events of the store from the career case would carry over
        // into the parking case.
        prefs().clear();
        prefs().set_int(keys::Cash, 100);
        if (c.mode == Mode::Parking)
            run_parking(2);
        else
            run_career(2);
        new_ads();
        // The same text is passed in both modes and neither shows it: the message comes from the
        // mode.
        gm().PreComplete("Level completed successfully");
        EXPECT_TRUE(gm().winOrlose);
        EXPECT_FALSE(gm().gameStart);
        EXPECT_TRUE(active("precompletePanel"));
        EXPECT_EQ(text_of("precompletetext"), c.text);
        // Progress is stored at once, index 2 giving 3, while the 500 coins wait for the result
        // panel: the balance is still 100 at 4.9 seconds and 600 at 5.1.
        EXPECT_EQ(prefs().get_int(c.key), 3);
        EXPECT_EQ(game_.audio().volume, 0);
        seconds(4.9);
        EXPECT_EQ(prefs().get_int(keys::Cash), 100);
        EXPECT_FALSE(active("levelWinPanel"));
        seconds(0.2);
        EXPECT_FALSE(active("precompletePanel"));
        EXPECT_TRUE(active("levelWinPanel"));
        EXPECT_EQ(prefs().get_int(keys::Cash), 600);
        EXPECT_TRUE(has_event(c.event));
        const std::vector<std::string> ads = {"banner-hide", "rect-show", "interstitial"};
        EXPECT_EQ(new_ads(), ads);
    }
}

// Career ends at index 19 and parking at 14. A last career level that stored its index plus one as
// usual would turn the 19 set below into 20.
TEST_F(MissionOutcomeTest, TheLastLevelShowsComingSoonStoresNothingAndStillPays) {
    const struct {
        Mode mode;
        int level;
        std::string_view key;
    } cases[] = {{Mode::Career, 19, keys::levelComplete},
                 {Mode::Parking, 14, keys::PlevelComplete}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        prefs().clear();
        prefs().set_int(c.key, 19);
        if (c.mode == Mode::Parking)
            run_parking(c.level);
        else
            run_career(c.level);
        gm().PreComplete();
        EXPECT_TRUE(active("Comingsoonpanel"));
        EXPECT_EQ(prefs().get_int(c.key), 19);
        seconds(5.1);
        EXPECT_TRUE(active("levelWinPanel"));
        // The result panel offers restart and home only.
        EXPECT_FALSE(active("Nextbutton"));
        EXPECT_EQ(prefs().get_int(keys::Cash), 500);
    }
}

TEST_F(MissionOutcomeTest, TheFirstOutcomeWins) {
    run_career(15);
    gm().PreComplete("School");
    // This call and the notice after it come when the mission is already decided, so they must
    // leave no trace: no panel, no text, no event.
    gm().PreFail("You ran over land mine");
    gm().ShowNotificationPanel("Coin");
    EXPECT_FALSE(active("prefailPanel"));
    EXPECT_FALSE(active("notificationPanel"));
    seconds(5.1);
    EXPECT_TRUE(active("levelWinPanel"));
    EXPECT_FALSE(active("levelFailPanel"));
    EXPECT_NE(text_of("prefailtext"), "You ran over land mine");
    EXPECT_FALSE(has_event("career_fail15"));
    // A repeat after the reward was paid must not schedule another one, which would bring the
    // balance to 1000.
    gm().PreComplete();
    seconds(5.1);
    EXPECT_EQ(prefs().get_int(keys::Cash), 500);

    // And the other way round.
    run_career(15);
    gm().PreFail("You ran over land mine");
    gm().PreComplete();
    seconds(5.1);
    EXPECT_TRUE(active("levelFailPanel"));
    EXPECT_FALSE(active("levelWinPanel"));
    // Still the 500 from the first half, as the store was not cleared: the failure pays nothing
    // and the completion after it is ignored.
    EXPECT_EQ(prefs().get_int(keys::Cash), 500);
}

TEST_F(MissionOutcomeTest, FreeModeCompletesAtOnceWhenItsClockRunsOut) {
    prefs().set_int(keys::Cash, 40);
    set_mode(Mode::Free);
    start_mission();
    // The clock starts with the first press of the accelerator (here the demo's).
    auto* bus = gm().current_bus_object()->get<engine::Vehicle>();
    bus->drive(engine::DriveSource::Autopilot, {1, 0, 0, false});
    frames(1);
    bus->drive(engine::DriveSource::Autopilot, {});
    ASSERT_TRUE(gm().gameStart);
    new_ads();
    seconds(299.9);
    EXPECT_FALSE(active("levelWinPanel"));
    seconds(0.2);
    EXPECT_TRUE(active("levelWinPanel"));
    EXPECT_FALSE(active("precompletePanel"));
    EXPECT_FALSE(active("Nextbutton"));
    EXPECT_EQ(text_of("precompletetext"), "Level completed");
    EXPECT_EQ(prefs().get_int(keys::Cash), 540);
    EXPECT_TRUE(has_event("free_complete1"));
    const std::vector<std::string> ads = {"banner-hide", "rect-show", "interstitial"};
    EXPECT_EQ(new_ads(), ads);
    EXPECT_FALSE(gm().winOrlose);
    EXPECT_TRUE(gm().winfree);
    // The clock goes on below 0 and shows 0:0; nothing completes again.
    seconds(10);
    EXPECT_EQ(text_of("gameTimer"), "0:0");
    EXPECT_EQ(prefs().get_int(keys::Cash), 540);
}

TEST_F(MissionOutcomeTest, NextStoresTheFollowingLevelAndStartsIt) {
    run_career(3);
    gm().PreComplete();
    seconds(5.1);
    click("Next");
    // The level is stored before the next frame loads the scene that reads it. After that frame
    // gm() is the controller of the new scene.
    EXPECT_EQ(prefs().get_int(keys::Level), 4);
    frames(1);
    EXPECT_EQ(game_.scene().index(), scene_index::Gameplay);
    EXPECT_EQ(gm().currentLevel, 4);
    EXPECT_EQ(text_of("levelnotext"), "Level  5");
    EXPECT_TRUE(active("CareerLevel4"));
    EXPECT_FALSE(gm().winOrlose);
}

TEST_F(MissionOutcomeTest, NextInParkingUsesTheParkingLevel) {
    // Differs from the parking level, so that reading or writing the wrong key shows.
    prefs().set_int(keys::Level, 9);
    run_parking(5);
    gm().Next();
    frames(2);
    EXPECT_EQ(prefs().get_int(keys::PLevel), 6);
    EXPECT_EQ(prefs().get_int(keys::Level), 9);
    EXPECT_EQ(gm().PcurrentLevel, 6);
}

TEST_F(MissionOutcomeTest, NextAtTheLastLevelStoresNothingAndGoesHome) {
    run_career(19);
    gm().Next();
    frames(2);
    EXPECT_EQ(prefs().get_int(keys::Level), 19);
    EXPECT_EQ(game_.scene().index(), scene_index::MainMenu);
}

TEST_F(MissionOutcomeTest, NextFromAStoredLevelFarPastTheLastGoesHome) {
    // An edited store: the last level was played, and no number follows the stored one.
    const struct {
        Mode mode;
        std::string_view key;
    } cases[] = {{Mode::Career, keys::Level}, {Mode::Parking, keys::PLevel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        prefs().clear();
        // Adding one to INT_MAX overflows a signed int, which is undefined behaviour, so the check
        // for the last level has to come before any addition. The stored number must come through
        // unchanged.
        prefs().set_int(c.key, INT_MAX);
        set_mode(c.mode);
        start_mission();
        gm().Next();
        frames(2);
        EXPECT_EQ(prefs().get_int(c.key), INT_MAX);
        EXPECT_EQ(game_.scene().index(), scene_index::MainMenu);
    }
}

// A level index edited out of its list is played clamped, and Next goes on from the level played.
TEST_F(MissionOutcomeTest, NextAfterAnEditedLevelGoesOnFromTheLevelPlayed) {
    const struct {
        Mode mode;
        std::string_view key;
        int stored;
    } cases[] = {{Mode::Career, keys::Level, -3}, {Mode::Parking, keys::PLevel, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        prefs().clear();
        prefs().set_int(c.key, c.stored);
        set_mode(c.mode);
        start_mission();
        gm().Next();
        frames(2);
        EXPECT_EQ(prefs().get_int(c.key), 1);
        EXPECT_EQ(c.mode == Mode::Parking ? gm().PcurrentLevel : gm().currentLevel, 1);
    }
}

// A stored sound that is no volume (edited by hand) is never handed to the listener as it is.
TEST_F(MissionOutcomeTest, AStoredSoundOutsideZeroToOneIsHeardAsAVolume) {
    const struct {
        float stored;
        float heard;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 0},
                 {-std::numeric_limits<float>::infinity(), 0},
                 {2.5f, 1},
                 {-1, 0},
                 {0.5f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().set_float(keys::sound, c.stored);
        run_career(1);
        click("PausePress");
        click("ResumePress");
        EXPECT_EQ(game_.audio().volume, c.heard);
        gm().Restart();
        EXPECT_EQ(game_.audio().volume, c.heard);
    }
}

TEST_F(MissionOutcomeTest, RestartAndHomeReloadWithTimeAndSoundRestored) {
    const struct {
        void (GameManager::*op)();
        int scene;
    } cases[] = {{&GameManager::Restart, scene_index::Gameplay},
                 {&GameManager::Home, scene_index::MainMenu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        prefs().set_float(keys::sound, 0.5f);
        run_career(1);
        // Pausing first gives the operation something to restore: the time is nearly stopped and
        // the sound is off.
        gm().PausePress();
        (gm().*c.op)();
        EXPECT_TRUE(active("LoadingPanel"));
        EXPECT_EQ(game_.clock().time_scale, 1);
        EXPECT_FLOAT_EQ(game_.audio().volume, 0.5f);
        // Called directly, both operations load on the next frame; the pause panel's buttons wait
        // a second instead.
        frames(1);
        EXPECT_EQ(game_.scene().index(), c.scene);
    }
}

TEST_F(MissionOutcomeTest, PauseFreezesTheClockAndDelayedCallsWhileButtonsStillWork) {
    run_career(2, 90);
    gm().PreFail("Time is over");  // its result panel is a delayed call
    new_ads();
    click("PausePress");
    EXPECT_EQ(game_.clock().time_scale, 1e-7);
    EXPECT_TRUE(active("levelPausePanel"));
    EXPECT_EQ(game_.audio().volume, 0);
    const std::vector<std::string> pause_ads = {"rect-show", "interstitial"};
    EXPECT_EQ(new_ads(), pause_ads);
    const float left = gm().maxTime;
    // Thirty seconds at a scale of 1e-7 are 0.000003 seconds of game time. The scale is not
    // exactly 0, hence the tolerance in the next check.
    seconds(30);
    EXPECT_NEAR(gm().maxTime, left, 1e-4f);
    EXPECT_FALSE(active("levelFailPanel"));
    EXPECT_EQ(text_of("hitChanceText"), "0 / 8");  // the tick still runs

    click("ResumePress");
    EXPECT_EQ(game_.clock().time_scale, 1);
    EXPECT_FLOAT_EQ(game_.audio().volume, 1);
    EXPECT_FALSE(active("levelPausePanel"));
    const std::vector<std::string> resume_ads = {"banner-hide", "rect-hide"};
    EXPECT_EQ(new_ads(), resume_ads);
    // The thirty paused seconds hardly counted towards the delayed call, so it still needs its
    // full five seconds from here.
    seconds(5.1);
    EXPECT_TRUE(active("levelFailPanel"));
}

// Resuming always runs the game again (time scale 1). A hold (the game stopped while an offer or
// a tip is on screen, time_Scale_Zero) still outlives the pause: the mission clock stands until
// the panel's own button lets it go, and what the scene's time operations do during the pause
// decides whether the hold stands at the resume.
TEST_F(MissionOutcomeTest, ResumingRunsTheGameAndAHoldStillKeepsTheClock) {
    using Op = void (GameManager::*)();
    const struct {
        const char* name;
        Op before;               // the state the pause finds
        std::vector<Op> paused;  // what happens while the pause panel is up
        bool held;               // the clock stands after RESUME
    } cases[] = {
        {"running", &GameManager::time_Scale_one, {}, false},
        {"held", &GameManager::time_Scale_Zero, {}, true},
        {"held, paused twice", &GameManager::time_Scale_Zero, {&GameManager::PausePress}, true},
        {"held, taken while paused",
         &GameManager::time_Scale_Zero,
         {&GameManager::time_Scale_one},
         false},
        {"running, held while paused",
         &GameManager::time_Scale_one,
         {&GameManager::time_Scale_Zero},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run_career(1, 90);
        (gm().*c.before)();
        click("PausePress");
        for (Op op : c.paused) (gm().*op)();
        EXPECT_EQ(game_.clock().time_scale, 1e-7) << "still paused";
        click("ResumePress");
        EXPECT_EQ(game_.clock().time_scale, 1);
        EXPECT_FALSE(active("levelPausePanel"));
        float left = gm().maxTime;
        seconds(1);
        EXPECT_EQ(game_.clock().time_scale, 1);
        if (c.held) {
            EXPECT_EQ(gm().maxTime, left) << "the clock stands while held";
            gm().time_Scale_one();  // the panel's button lets the hold go
            left = gm().maxTime;
            seconds(1);
        }
        EXPECT_LT(gm().maxTime, left - 0.5f);
    }
}

// The pause panel's two ways out, and the scene each one loads.
const struct {
    const char* button;
    int scene;
} kWaysOutOfThePause[] = {{"PauseHome", scene_index::MainMenu},
                          {"PauseRestart", scene_index::Gameplay}};

// The way out of a pause loads its scene a second later, counted in game time: a hold that
// begins under the loading cover (a timed tip, an offer shown) must not keep the player there.
TEST_F(MissionOutcomeTest, HomeAndRestartFromThePauseLoadWhateverHappensOnTheWay) {
    for (const auto& c : kWaysOutOfThePause) {
        SCOPED_TRACE(c.button);
        run_career(1);
        gm().time_Scale_Zero();  // held when the pause comes
        click("PausePress");
        click(c.button);
        // The button sets time going in spite of the hold, since a load counted in game time would
        // not come due at scale 0. The hold asked for next is refused for the same reason.
        EXPECT_EQ(game_.clock().time_scale, 1);
        gm().time_Scale_Zero();
        EXPECT_EQ(game_.clock().time_scale, 1);
        seconds(1.1);
        EXPECT_EQ(game_.scene().index(), c.scene);
        // The scene index is Gameplay before and after a restart, so it proves nothing there; the
        // hidden panels show that the scene is new.
        if (c.scene == scene_index::Gameplay) {
            EXPECT_FALSE(active("LoadingPanel")) << "a new mission scene";
            EXPECT_FALSE(active("levelPausePanel"));
        }
        EXPECT_EQ(game_.clock().time_scale, 1);
    }
}

TEST_F(MissionOutcomeTest, HomeAndRestartFromThePauseWaitASecond) {
    for (const auto& c : kWaysOutOfThePause) {
        SCOPED_TRACE(c.button);
        run_career(1);
        click("PausePress");
        click(c.button);
        EXPECT_TRUE(active("LoadingPanel"));
        EXPECT_EQ(game_.clock().time_scale, 1);
        seconds(0.9);
        EXPECT_EQ(game_.scene().index(), scene_index::Gameplay);
        EXPECT_TRUE(active("LoadingPanel"));
        seconds(0.2);
        if (c.scene == scene_index::Gameplay)
            EXPECT_FALSE(active("LoadingPanel"));  // a new mission scene
        else
            EXPECT_EQ(game_.scene().index(), scene_index::MainMenu);
    }
}

// Once the loading cover is up for a way out of the pause, the mission's own start cannot take
// it back: neither the first press of the accelerator in a free drive nor the end of a career
// intro starts the mission under the cover or cancels the scene change.
TEST_F(MissionOutcomeTest, AWayOutOfThePauseIsNotUndoneByTheMissionsStart) {
    const struct {
        const char* name;
        Mode mode;
        double intro;  // seconds played before the pause
        bool accelerate;
    } starts[] = {{"free drive, accelerator under the cover", Mode::Free, 0.5, true},
                  {"career, intro ends under the cover", Mode::Career, 9.3, false}};
    for (const auto& s : starts) {
        for (const auto& c : kWaysOutOfThePause) {
            SCOPED_TRACE(std::string(s.name) + ", " + c.button);
            prefs().set_int(keys::Level, 1);
            set_mode(s.mode);
            start_mission();
            seconds(s.intro);
            ASSERT_FALSE(gm().gameStart) << "not started yet";
            click("PausePress");
            click(c.button);
            if (s.accelerate) game_.input().queue_key("up", true);
            seconds(0.8);
            EXPECT_TRUE(active("LoadingPanel"));
            EXPECT_FALSE(gm().gameStart) << "the mission started under the cover";
            seconds(0.4);
            if (s.accelerate) game_.input().queue_key("up", false);
            EXPECT_EQ(game_.scene().index(), c.scene);
            if (c.scene == scene_index::Gameplay) {
                EXPECT_FALSE(active("LoadingPanel")) << "a new mission scene";
            }
        }
    }
}

TEST_F(MissionOutcomeTest, StartGameCancelsTheResultPanelsPendingCall) {
    // A control that starts the mission cancels every pending call of the controller.
    run_career(1);
    gm().PreComplete();
    gm().StartGame();
    seconds(5.1);
    EXPECT_FALSE(active("levelWinPanel"));
    // The cancelled call is also the one that would have hidden this message, so the panel stays
    // up.
    EXPECT_TRUE(active("precompletePanel"));
}

}  // namespace
