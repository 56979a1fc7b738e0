// The start of a mission in each mode: the world it is dressed in, where the bus and the player
// begin, the caption, the controls, the start event, and the operations the scene's controls call.
#include <climits>
#include <cmath>

#include "missions/mission_fixture.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_world.h"
#include "shell/bus_lock_record.h"

namespace {

using namespace mission_fixture;

// Runs complete mission starts in a test engine and reads the outcome back from the scene by
// object name, from the mission's manager and from the store. A test first writes stored values
// and, where it needs them, scene changes through customise, then sets the mode and calls
// start_mission, because the start reads what is in place at that moment. Time then moves only
// when the test advances it with seconds or frames. Several tests start many missions in a row on
// one engine and one store, so a case has to clear or overwrite what the case before it left.
class MissionStartTest : public MissionTest {
  protected:
    // Asks the scene that is current at the call, so it is right after a repeated start too. The
    // tests compare the shared pointer, so they require the very material the manager holds and
    // not one that looks alike.
    std::shared_ptr<engine::Material> sky() { return engine::render_world(game_.scene()).sky; }
    engine::Vec3 pos(std::string_view name) { return at(name).position(); }
    // Straight-line distance, strictly below d. With the default, {1, 2, 3} and {1, 2, 3.005} are
    // near, and points 0.01 or more apart are not.
    static bool near(engine::Vec3 a, engine::Vec3 b, float d = 0.01f) { return length(a - b) < d; }
};

// Nothing is stored beforehand, so this also fixes the defaults of an empty store: level index 0
// and bus 0. The caption counts from one, so index 0 reads "Level  1", with two spaces.
TEST_F(MissionStartTest, AFreshCareerStartsLevelZeroAndBeginsTenSecondsLater) {
    set_mode(Mode::Career);
    start_mission();
    EXPECT_EQ(gm().currentLevel, 0);
    EXPECT_EQ(gm().currentBus, 0);
    EXPECT_EQ(text_of("levelnotext"), "Level  1");
    EXPECT_EQ(text_of("missionStatement"), "Career mission 0");
    // The whole list is compared, so a second start event would fail the test as surely as a
    // missing one.
    EXPECT_EQ(events(), std::vector<std::string>{"career_start0"});
    EXPECT_EQ(GameManager::Instance.get(), &gm());
    EXPECT_TRUE(active("Bus0"));
    EXPECT_FALSE(active("Bus1"));
    EXPECT_TRUE(near(pos("Bus0"), pos("CareerSpawn0")));
    EXPECT_TRUE(active("CareerLevel0"));
    EXPECT_FALSE(active("ParkingLevel0"));
    EXPECT_TRUE(active("CityEnvironment"));
    EXPECT_FALSE(active("ParkingEnvironment"));
    EXPECT_FALSE(active("FreeModeProps"));
    // The intro: the mission statement seen from the intro camera, the clock stopped.
    EXPECT_TRUE(active("startmission"));
    EXPECT_FALSE(active("MainCamera"));
    EXPECT_TRUE(active("SecCamera"));
    EXPECT_TRUE(near(pos("SecCamera"), pos("CareerSecCamera0")));
    EXPECT_FALSE(active("mainController"));
    EXPECT_EQ(gm().uIDashboardDisplay->mode(), engine::Dashboard::Mode::Off);
    EXPECT_FALSE(gm().gameStart);
    // Still the full 180 seconds, since nothing is taken off before gameStart turns true.
    EXPECT_EQ(gm().maxTime, 180);
    // Order matters and nothing else may be requested: the banner is hidden, then the rectangle.
    const std::vector<std::string> ads = {"banner-hide", "rect-hide"};
    EXPECT_EQ(ad_requests(), ads);

    // The two steps bracket the ten-second mark: at 9.9 s the intro must still stand, and at 10.1
    // s it must be over.
    seconds(9.9);
    EXPECT_FALSE(gm().gameStart);
    EXPECT_TRUE(active("startmission"));
    seconds(0.2);
    EXPECT_TRUE(gm().gameStart);
    EXPECT_FALSE(active("startmission"));
    EXPECT_TRUE(active("mainController"));
    EXPECT_TRUE(active("MainCamera"));
    EXPECT_FALSE(active("SecCamera"));
    // The follow camera is compared by address, so it must aim at this scene's own bus object.
    EXPECT_EQ(gm().vehicleCamera->target(), &at("Bus0"));
}

// Pressing StartGame has to do the whole job of the scheduled start and also call that start off,
// otherwise the start would run twice.
TEST_F(MissionStartTest, StartGameDuringTheIntroStartsAtOnceAndTheTenSecondMarkDoesNothing) {
    set_mode(Mode::Career);
    start_mission();
    seconds(3);
    click("StartGame");
    EXPECT_TRUE(gm().gameStart);
    EXPECT_TRUE(active("mainController"));
    // Were the scheduled start still pending, it would bring the controls back at 10 s.
    at("mainController").set_active(false);
    // 3 s of intro and these 8 s make 11 s, safely past the ten-second mark.
    seconds(8);
    EXPECT_FALSE(active("mainController"));
    // The clock has run since the click at 3 s, about 8 s, so some 172 s are left. The bound is
    // 172.1, which leaves a tenth of a second for frame rounding.
    EXPECT_LT(gm().maxTime, 180 - 7.9f);
}

// A career or parking start at level index 2 moves the stored bus number up by one and sets the
// Onceinlife flag. Once the flag is set, later starts at that index leave the bus number alone.
TEST_F(MissionStartTest, TheBusGiftComesOncePerInstallation) {
    struct Case {
        const char* what;
        Mode mode;
        int level;
        bool gift_given_before;
        int truck;
        // The bus number in the store after the start. It can differ from driven, the bus that
        // takes part: INT_MAX stays in the store while bus 3, the last one, is driven.
        int truck_after;
        int driven;
    };
    const Case cases[] = {
        {"first career start at index 2", Mode::Career, 2, false, 0, 1, 1},
        {"a later career start at index 2", Mode::Career, 2, true, 1, 1, 1},
        {"a parking start at index 2 after the gift", Mode::Parking, 2, true, 1, 1, 1},
        {"first parking start at index 2", Mode::Parking, 2, false, 0, 1, 1},
        {"first career start at index 1", Mode::Career, 1, false, 0, 0, 0},
        // No bus follows the last one: the gift is used up and the bus stays.
        {"first start at index 2 on the last bus", Mode::Career, 2, false, 3, 3, 3},
        // An edited store: a bus number at the end of the integers has no next one either.
        {"first start at index 2 on a bus far past the list", Mode::Career, 2, false, INT_MAX,
         INT_MAX, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the flag and bus number from the previous case would decide whether this
        // one gives the gift.
        prefs().clear();
        if (c.gift_given_before) prefs().set_int(keys::Onceinlife, 1);
        prefs().set_int(keys::Truck, c.truck);
        // Parking and career keep their level under separate keys, so the index must go under the
        // one the mode reads.
        prefs().set_int(c.mode == Mode::Parking ? keys::PLevel : keys::Level, c.level);
        set_mode(c.mode);
        start_mission();
        // The flag ends at 1 for the index 2 cases, whether this start set it or the case did
        // beforehand. The index 1 case must leave it unset, which reads as 0.
        EXPECT_EQ(prefs().get_int(keys::Onceinlife), c.level == 2 ? 1 : 0);
        EXPECT_EQ(prefs().get_int(keys::Truck), c.truck_after);
        EXPECT_EQ(gm().currentBus, c.driven);
        EXPECT_TRUE(active("Bus" + std::to_string(c.driven)));
    }
}

TEST_F(MissionStartTest, FreeModeGivesNoGift) {
    // Index 2 is where a career start would give the gift, so the free mode is what holds it back
    // here.
    prefs().set_int(keys::Level, 2);
    set_mode(Mode::Free);
    start_mission();
    // Asks for the key itself, because a stored 0 would read the same as no entry.
    EXPECT_FALSE(prefs().has_key(keys::Onceinlife));
    EXPECT_EQ(prefs().get_int(keys::Truck), 0);
}

// The cases sit on both sides of the boundary: index 11 is the last one in the parking environment
// and index 12 the first in the city. Exactly one of the two environments may be on.
TEST_F(MissionStartTest, ParkingLevelsElevenAndBelowAreOnTheGroundLaterOnesInTheCity) {
    const struct {
        int level;
        bool city;
    } cases[] = {{0, false}, {11, false}, {12, true}, {14, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        prefs().set_int(keys::PLevel, c.level);
        set_mode(Mode::Parking);
        start_mission();
        EXPECT_EQ(active("CityEnvironment"), c.city);
        EXPECT_EQ(active("ParkingEnvironment"), !c.city);
        EXPECT_FALSE(active("FreeModeProps"));
        EXPECT_TRUE(active("ParkingLevel" + std::to_string(c.level)));
        // The caption is the index plus one, so index 11 must read "Level  12".
        EXPECT_EQ(text_of("levelnotext"), "Level  " + std::to_string(c.level + 1));
        EXPECT_TRUE(has_event("parking_start" + std::to_string(c.level)));
    }
}

// A parking intro ends at ten seconds like a career one, with controls and main camera on, but
// gameStart stays false and the 120 seconds are not used up.
TEST_F(MissionStartTest, AParkingStartSaysWhatToDoThenDrivesWithNoClockRunning) {
    prefs().set_int(keys::PLevel, 3);
    set_mode(Mode::Parking);
    start_mission();
    EXPECT_EQ(gm().PcurrentLevel, 3);
    EXPECT_EQ(gm().maxTime, 120);
    // The mission card over the course, as a career intro.
    EXPECT_EQ(text_of("missionStatement"), "Parking mission 3");
    EXPECT_TRUE(active("startmission"));
    EXPECT_FALSE(active("mainController"));
    EXPECT_FALSE(active("MainCamera"));
    EXPECT_TRUE(near(pos("Bus0"), pos("ParkingSpawn3")));
    seconds(9.9);
    EXPECT_TRUE(active("startmission"));
    seconds(0.2);
    // This is where parking parts from career: the player may drive, yet the timed game has not
    // begun.
    EXPECT_FALSE(gm().gameStart);
    EXPECT_FALSE(active("startmission"));
    EXPECT_TRUE(active("mainController"));
    EXPECT_TRUE(active("MainCamera"));
    EXPECT_FALSE(active("SecCamera"));
    EXPECT_TRUE(active("hitchanceimage"));
    EXPECT_TRUE(active("daylight"));
    EXPECT_FALSE(active("lights"));
    EXPECT_FALSE(active("rain"));
    EXPECT_FALSE(active("snow"));
    EXPECT_FALSE(active("Timer"));
    EXPECT_FALSE(active("inoutBtn"));
    // No weather or time of day is set for this start, and it gets the morning sky with daylight
    // on.
    EXPECT_EQ(sky(), gm().morning);
    // Two seconds with the controls live, so a clock that ran would now show less than 120.
    seconds(2);
    EXPECT_EQ(gm().maxTime, 120);
}

// Whether a parking mission begins on foot is read from myLevels[0], a career record. The test
// flips that one field and watches driver, camera, canvas and seat change together.
TEST_F(MissionStartTest, ParkingTakesThePlayerEntryFromTheFirstCareerRecord) {
    for (bool on_foot : {false, true}) {
        SCOPED_TRACE(on_foot);
        // on_foot is captured by value, so the hook keeps its own copy of the loop variable
        // whenever it is run.
        customise = [on_foot](MissionScene& m) { m.gm->myLevels[0].Driver = on_foot; };
        set_mode(Mode::Parking);
        start_mission();
        EXPECT_EQ(active("Driver"), on_foot);
        EXPECT_EQ(active("TPSCamera"), on_foot);
        EXPECT_EQ(active("Vehicle_Canvas"), !on_foot);
        EXPECT_EQ(gm().walkingPlayer->seated(), !on_foot);
    }
}

// When the record asks for the door panel, the end of the intro shows it and leaves the second
// camera as the view. An ordinary career start switches to the main camera at that point.
TEST_F(MissionStartTest, ABoardAtTheStartRecordShowsTheDoorPanelAndKeepsTheIntroCamera) {
    customise = [](MissionScene& m) { m.gm->myLevels[3].opendoorPanle = true; };
    prefs().set_int(keys::Level, 3);
    set_mode(Mode::Career);
    start_mission();
    // The panel belongs to the end of the intro, so it must still be hidden while the mission card
    // is up.
    EXPECT_FALSE(active("openDoorPanel"));
    seconds(10.1);
    EXPECT_TRUE(gm().gameStart);
    EXPECT_TRUE(active("openDoorPanel"));
    EXPECT_TRUE(active("SecCamera"));
    EXPECT_FALSE(active("MainCamera"));
}

TEST_F(MissionStartTest, ACareerRecordWithoutAnIntroPoseLeavesTheSecondCameraWhereItIs) {
    customise = [](MissionScene& m) {
        // A null pose is allowed and means no move. The camera is put at {1, 2, 3} so that any
        // move would show.
        m.gm->myLevels[0].SecCameraPosition = nullptr;
        m.gm->SecCamera->set_position({1, 2, 3});
    };
    set_mode(Mode::Career);
    start_mission();
    EXPECT_TRUE(near(pos("SecCamera"), {1, 2, 3}));
    EXPECT_TRUE(active("SecCamera"));
}

// An on-foot record swaps the whole set of vehicle objects for the walking ones: TPSCamera and
// TPS_Canvas on, vehicle camera and canvas off.
TEST_F(MissionStartTest, AnOnFootRecordStartsTheDriverAtItsPlaceWithTheMainCameraOff) {
    customise = [](MissionScene& m) {
        auto& r = m.gm->myLevels[6];
        r.Driver = true;
        // The marker is made in the scene being built, because the record refers to an object of
        // that scene.
        r.CharacterPos = &marker(*m.scene, "CharacterPos6", {7, 0, 9});
    };
    prefs().set_int(keys::Level, 6);
    set_mode(Mode::Career);
    start_mission();
    EXPECT_TRUE(active("Driver"));
    EXPECT_TRUE(near(pos("Driver"), {7, 0, 9}));
    EXPECT_TRUE(active("TPSCamera"));
    EXPECT_TRUE(active("TPS_Canvas"));
    EXPECT_FALSE(active("Vehicle_things"));
    EXPECT_FALSE(active("Vehicle_camera"));
    EXPECT_FALSE(active("Vehicle_Canvas"));
    EXPECT_FALSE(gm().walkingPlayer->seated());
    seconds(10.1);
    EXPECT_TRUE(gm().gameStart);
    // The end of the intro turns the second camera off but must not turn the main one on, since
    // TPSCamera is already the view on foot.
    EXPECT_FALSE(active("MainCamera"));
    EXPECT_FALSE(active("SecCamera"));
}

// The counterpart of the on-foot start. Seat, in_vehicle and current_vehicle have to agree, and
// the last is compared by address with the entry on Bus0.
TEST_F(MissionStartTest, ADrivingStartPutsThePlayerInTheBus) {
    set_mode(Mode::Career);
    start_mission();
    EXPECT_TRUE(gm().walkingPlayer->seated());
    EXPECT_TRUE(gm().walkingPlayer->in_vehicle);
    EXPECT_EQ(gm().walkingPlayer->current_vehicle.get(), at("Bus0").get<engine::VehicleEntry>());
    EXPECT_TRUE(active("Vehicle_things"));
    EXPECT_TRUE(active("Vehicle_Canvas"));
    EXPECT_FALSE(active("TPSCamera"));
    EXPECT_FALSE(active("TPS_Canvas"));
}

TEST_F(MissionStartTest, WeatherAndTimeOfDayDressTheCity) {
    struct Case {
        myweather weather;
        timeview time;
        bool rain, lights, daylight;
        // A pointer to member names a sky slot without naming a manager. The table is built before
        // any mission starts, and the slot is looked up in the manager of each start later.
        std::shared_ptr<engine::Material> GameManager::*sky;
    };
    const Case cases[] = {
        {myweather::rainy, timeview::Evening, true, true, false, &GameManager::evening},
        {myweather::simple, timeview::Morning, false, false, true, &GameManager::morning},
        {myweather::simple, timeview::night, false, true, false, &GameManager::night},
        // Values past the lists: dry, and night.
        {static_cast<myweather>(5), static_cast<timeview>(7), false, true, false,
         &GameManager::night},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.time));
        // c refers to an element of the table, which outlives the loop, so the reference stays
        // valid for the start below.
        customise = [&c](MissionScene& m) {
            m.gm->myLevels[0].weather = c.weather;
            m.gm->myLevels[0].timenow = c.time;
        };
        set_mode(Mode::Career);
        start_mission();
        EXPECT_EQ(active("rain"), c.rain);
        EXPECT_FALSE(active("snow"));
        EXPECT_EQ(active("lights"), c.lights);
        EXPECT_EQ(active("daylight"), c.daylight);
        // Compares the scene's sky with the manager's material in the chosen slot. For time value
        // 7 that is the night slot.
        EXPECT_EQ(sky(), gm().*c.sky);
    }
}

TEST_F(MissionStartTest, TrafficWaypointsStayOffOnLowMemoryDevices) {
    for (Mode mode : {Mode::Career, Mode::Free}) {
        for (bool low : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (low ? " low" : " enough"));
            // The flag must be set before the start, because the start decides by it whether the
            // waypoints go on.
            preload::lowdevice = low;
            set_mode(mode);
            start_mission();
            EXPECT_EQ(active("WaypointsForRam"), !low);
            // StartGame is a second place where the waypoints could come on, so the low-memory
            // rule is checked again after it.
            gm().StartGame();
            EXPECT_EQ(active("WaypointsForRam"), !low);
        }
    }
}

// The random choice leaves out the last index: with n points it falls on 0 to n - 2. Sixty seeds
// are tried to reach all of those.
TEST_F(MissionStartTest, FreeModeNeverSpawnsAtTheLastPoint) {
    std::vector<int> used(kSpawnPoints, 0);
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        // Seeding before the start makes the draw repeatable, so the test gives the same result on
        // each run.
        game_.random().seed(seed);
        set_mode(Mode::Free);
        start_mission();
        for (int i = 0; i < kSpawnPoints; ++i)
            if (near(pos("Bus0"), pos("differentpos" + std::to_string(i)))) ++used[i];
    }
    // Guards against a choice that is too narrow: leaving out more than the last point would also
    // satisfy the check below.
    for (int i = 0; i < kSpawnPoints - 1; ++i) EXPECT_GT(used[i], 0) << i;
    EXPECT_EQ(used[kSpawnPoints - 1], 0);
}

TEST_F(MissionStartTest, FreeModeWithOneSpawnPointUsesIt) {
    // With one point, leaving out the last would leave none to choose from. Index 0 must then be
    // used all the same.
    customise = [](MissionScene& m) { m.gm->differentpos.resize(1); };
    set_mode(Mode::Free);
    start_mission();
    EXPECT_TRUE(near(pos("Bus0"), pos("differentpos0")));
}

// Free mode has no intro. The player can drive at once, but gameStart waits until the vehicle is
// given some accelerator, and until then the five minutes stand.
TEST_F(MissionStartTest, FreeModeClockWaitsForTheFirstPressOfTheAccelerator) {
    prefs().set_int(keys::Truck, 2);
    set_mode(Mode::Free);
    start_mission();
    EXPECT_EQ(text_of("levelnotext"), "Free Mode");
    EXPECT_EQ(events(), std::vector<std::string>{"free_start1"});
    EXPECT_TRUE(active("Bus2"));
    EXPECT_TRUE(active("MainCamera"));
    EXPECT_FALSE(active("SecCamera"));
    EXPECT_TRUE(active("FreeModeProps"));
    EXPECT_FALSE(gm().winfree);
    EXPECT_TRUE(gm().waiting_for_first_drive());
    EXPECT_EQ(gm().vehicleCamera->target(), &at("Bus2"));
    // The controls are live from the start, so the player can press the accelerator.
    EXPECT_TRUE(active("mainController"));
    seconds(5);
    EXPECT_FALSE(gm().gameStart);
    EXPECT_EQ(text_of("gameTimer"), "05:00");

    // Steering or braking does not start it; the accelerator does.
    auto* vehicle = at("Bus2").get<engine::Vehicle>();
    // The first value is the accelerator. It is zero here while the second and third are not, so
    // the mission must go on waiting.
    vehicle->drive(engine::DriveSource::Keyboard, {0, 1, 0.5f, false});
    frames(2);
    EXPECT_FALSE(gm().gameStart);
    // The press comes from another source than before, so the clock is not tied to the keyboard.
    vehicle->drive(engine::DriveSource::Touch, {1, 0, 0, false});
    frames(1);
    EXPECT_TRUE(gm().gameStart);
    EXPECT_FALSE(gm().waiting_for_first_drive());
    EXPECT_TRUE(active("mainController"));
    EXPECT_FALSE(active("openDoorPanel"));
    seconds(2);
    // A little more than 2 s have run, the frame of the press included, so just under 298 s
    // remain. Whole seconds are shown rounded down, which gives 04:57.
    EXPECT_EQ(text_of("gameTimer"), "04:57");
}

// The first press of the accelerator must not cancel other delayed work: a notice still has to
// disappear on time, and a finished errand still has to bring its result.
TEST_F(MissionStartTest, StartingTheClockLeavesANoticeAndAnOutcomeToFinish) {
    set_mode(Mode::Free);
    start_mission();
    auto* vehicle = at("Bus0").get<engine::Vehicle>();
    gm().ShowNotificationPanel("Welcome");
    seconds(1);
    vehicle->drive(engine::DriveSource::Keyboard, {1, 0, 0, false});
    frames(1);
    ASSERT_TRUE(gm().gameStart);
    EXPECT_TRUE(active("notificationPanel"));
    // Together with the second before the press this is 5.1 s since the notice appeared, by which
    // time it must be gone.
    seconds(4.1);
    EXPECT_FALSE(active("notificationPanel"));

    // An errand finished on foot before the first drive: driving off afterwards starts no clock
    // and the result panel still follows.
    start_mission();
    // Completion is under way before the press one second later. The win panel is then expected
    // 5.1 s after this call.
    gm().PreComplete();
    seconds(1);
    at("Bus0").get<engine::Vehicle>()->drive(engine::DriveSource::Keyboard, {1, 0, 0, false});
    seconds(4.1);
    EXPECT_FALSE(gm().gameStart);
    EXPECT_TRUE(active("levelWinPanel"));
}

TEST_F(MissionStartTest, FreeModeReadsNoCareerRecordWhenItStarts) {
    // Both fields would visibly change a career start at index 0, so seeing neither effect shows
    // that the record was not consulted.
    customise = [](MissionScene& m) {
        m.gm->myLevels[0].opendoorPanle = true;
        m.gm->myLevels[0].Driver = true;
    };
    set_mode(Mode::Free);
    start_mission();
    EXPECT_TRUE(gm().walkingPlayer->seated());
    gm().StartGame();
    EXPECT_FALSE(active("openDoorPanel"));
    EXPECT_TRUE(active("MainCamera"));
}

// Clamping goes to the nearest valid index: 25 becomes 19, parking 15 becomes 14, bus 9 becomes 3,
// and negative numbers become 0.
TEST_F(MissionStartTest, StoredIndicesOutsideTheirListsAreClampedForThisStartOnly) {
    struct Case {
        Mode mode;
        std::string_view key;
        int stored;
        int level;
        int bus;
    };
    const Case cases[] = {
        {Mode::Career, keys::Level, 25, 19, 0},   {Mode::Career, keys::Level, -4, 0, 0},
        {Mode::Parking, keys::PLevel, 15, 14, 0}, {Mode::Career, keys::Truck, 9, 0, 3},
        {Mode::Free, keys::Truck, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        prefs().clear();
        prefs().set_int(c.key, c.stored);
        // Counted before the start, so that the check at the end can demand exactly one new log
        // line for the clamped value.
        const auto log_lines = game_.log().lines().size();
        set_mode(c.mode);
        start_mission();
        EXPECT_EQ(c.mode == Mode::Parking ? gm().PcurrentLevel : gm().currentLevel, c.level);
        EXPECT_EQ(gm().currentBus, c.bus);
        EXPECT_TRUE(active("Bus" + std::to_string(c.bus)));
        // The stored number stays as it was. Writing the clamped one back would break the rule
        // that the correction holds for this start alone.
        EXPECT_EQ(prefs().get_int(c.key), c.stored);
        EXPECT_EQ(game_.log().lines().size(), log_lines + 1);
    }
}

TEST_F(MissionStartTest, TheStoredControlPicksTheIconAndTheScheme) {
    const struct {
        int control;
        bool steering;
        engine::DriveControls::Scheme scheme;
    } cases[] = {{0, true, engine::DriveControls::Scheme::Wheel},
                 {1, false, engine::DriveControls::Scheme::Buttons}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        prefs().set_int(keys::control, c.control);
        set_mode(Mode::Career);
        start_mission();
        EXPECT_EQ(active("steeringicon"), c.steering);
        EXPECT_EQ(active("buttonicon"), !c.steering);
        EXPECT_EQ(gm().demo->scheme(), c.scheme);
    }
    // The last case left the store at 1, so this call and setbuttons below each make a real
    // change. Store and scheme must follow at once, without another start.
    gm().setstering();
    EXPECT_EQ(prefs().get_int(keys::control), 0);
    EXPECT_EQ(gm().demo->scheme(), engine::DriveControls::Scheme::Wheel);
    gm().setbuttons();
    EXPECT_EQ(prefs().get_int(keys::control), 1);
    EXPECT_TRUE(active("buttonicon"));
    EXPECT_EQ(gm().demo->scheme(), engine::DriveControls::Scheme::Buttons);
}

// The stored sound value becomes the listener volume as it is. Music plays at 0.05 for a stored 1
// and is no louder for a stored 2, which must not give 0.1.
TEST_F(MissionStartTest, SoundAndMusicFollowTheStore) {
    const struct {
        float sound, music;
        float listener, bgmusic;
    } cases[] = {{1, 1, 1, 0.05f}, {0, 0, 0, 0}, {0.5f, 2, 0.5f, 0.05f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        prefs().set_float(keys::sound, c.sound);
        prefs().set_float(keys::music, c.music);
        set_mode(Mode::Career);
        start_mission();
        EXPECT_FLOAT_EQ(game_.audio().volume, c.listener);
        EXPECT_FLOAT_EQ(gm().bgmusic->volume, c.bgmusic);
        EXPECT_EQ(game_.clock().time_scale, 1);
    }
}

TEST_F(MissionStartTest, SceneBoundOperations) {
    set_mode(Mode::Career);
    start_mission();
    // Turned on first because the intro leaves the dashboard off. Otherwise the Off expected after
    // Levelarrows would prove nothing.
    gm().dashboardOn();
    EXPECT_EQ(gm().uIDashboardDisplay->mode(), engine::Dashboard::Mode::Full);
    gm().Levelarrows();
    EXPECT_FALSE(active("arrow0"));
    EXPECT_FALSE(active("arrow1"));
    EXPECT_EQ(gm().uIDashboardDisplay->mode(), engine::Dashboard::Mode::Off);

    const float left = gm().maxTime;
    gm().time_Scale_Zero();
    seconds(2);
    EXPECT_EQ(gm().maxTime, left);
    gm().time_Scale_one();
    seconds(1);
    EXPECT_NEAR(gm().maxTime, left, 0);  // still in the intro: the clock waits for the start
    EXPECT_EQ(game_.clock().time_scale, 1);

    // The panel is shown and the bus moved away first, so that one click has two visible things to
    // undo.
    at("Takereward").set_active(true);
    at("Bus0").set_position({50, 3, 50});
    click("enablebus");
    // Allows 0.2 instead of the usual 0.01 between the bus and its spawn point after the click.
    EXPECT_TRUE(near(pos("Bus0"), pos("CareerSpawn0"), 0.2f));
    EXPECT_FALSE(active("Takereward"));
}

// unlockvehicle opens the entry after the stored bus number and touches no other. Stored bus 2
// opens entry 3 while entry 2 stays locked, and bus 3 has no next entry, so its record is
// unchanged.
TEST_F(MissionStartTest, UnlockVehicleOpensTheNextBusButNonePastTheLast) {
    const struct {
        int truck;
        std::vector<bool> before, after;
    } cases[] = {
        {0, {true, false, false, false}, {true, true, false, false}},
        {2, {true, true, false, false}, {true, true, false, true}},
        {3, {true, true, true, true}, {true, true, true, true}},
        {3, {true, false, false, false}, {true, false, false, false}},
        // A short record reads its missing entries as the first record's.
        {1, {true}, {true, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.truck);
        prefs().clear();
        // Written after the clear and before the start. The clear also leaves the level at index
        // 0, so no bus gift changes the bus number in between.
        store_bus_lock_record(prefs(), c.before, {});
        prefs().set_int(keys::Truck, c.truck);
        set_mode(Mode::Career);
        start_mission();
        gm().unlockvehicle();
        EXPECT_EQ(load_bus_lock_record(prefs()), c.after);
    }
}

// BusTrigger::bus is static and so shared by successive missions. A start has to point it at the
// bus now driven, here Bus1, and take the animator from that bus's own Door child.
TEST_F(MissionStartTest, TheMissionsBusIsTheStaticBusWithItsStopCleared) {
    prefs().set_int(keys::Truck, 1);
    set_mode(Mode::Career);
    start_mission();
    EXPECT_EQ(BusTrigger::bus.get(), at("Bus1").get<engine::Vehicle>());
    EXPECT_FALSE(bus_trigger().stopDone);
    EXPECT_EQ(bus_trigger().animator.get(), at("Bus1").find_child("Door")->get<engine::Animator>());
}

TEST_F(MissionStartTest, AFrozenBusStaysWherePhysicsWouldMoveItUntilReleased) {
    set_mode(Mode::Career);
    start_mission();
    auto& bus = at("Bus0");
    bus.set_position({0, 6, 0});
    // Frozen right after being lifted, with no frame between, so the bus has no time to start
    // falling.
    bus_trigger().freeze();
    EXPECT_TRUE(bus_trigger().frozen());
    seconds(1);
    EXPECT_NEAR(bus.position().y, 6, 0.01f);
    bus_trigger().release();
    EXPECT_FALSE(bus_trigger().frozen());
    seconds(1);
    // The bus must drop more than 2 units within the second. At 9.8 units per second squared a
    // free fall would cover about 4.9, so the bound leaves room.
    EXPECT_LT(bus.position().y, 4);
}

}  // namespace
