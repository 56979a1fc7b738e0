/*
 * Runs mission code in a headless engine and lets tests steer and inspect it by object name. A
 * test sets preferences, mode and the `customise` hook, then start_mission loads scene 2, whose
 * builder wires a GameManager to its buses, cameras, panels and records, calls the hook and runs
 * the first frame. After that the test presses buttons by operation, advances time in fixed
 * frames, and reads panels, texts, preferences and recorded events. The names given by the builder
 * are the keys for the lookups, so renaming an object breaks the tests that ask for it.
 */
#pragma once

// A small gameplay scene for the mission rules: flat ground, the four buses of the fleet with
// their stop state, the mission controller with every panel, text, camera and world object it
// refers to (each named after its field), and career and parking records with their spawn points
// and level roots. A test customises the scene (mode, records, stops) before the mission starts;
// the same builder is scene 2 of the table, so Next and Restart start it again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/bus_fleet.h"
#include "content/ui_build.h"
#include "missions/BusTrigger.h"
#include "missions/DropPassenger.h"
#include "missions/GameManager.h"
#include "missions/passengerMove.h"
#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/walker/character.h"
#include "shell/MainMeny.h"
#include "shell/fadeinout.h"
#include "shell/pref_keys.h"
#include "shell/preload.h"
#include "shell/scene_index.h"

namespace mission_fixture {

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

// Record indices are level numbers, so a career test can use levels 0 to 19.
inline constexpr int kCareerRecords = 20;
inline constexpr int kParkingRecords = 15;
// Also the number of boarding paths per child. It must not exceed the fleet list, which bus_height
// indexes directly.
inline constexpr int kBuses = 4;
inline constexpr int kSpawnPoints = 5;

// What the builder made, for a test's customising hook.
struct MissionScene {
    // Plain pointers into the scene being built, which owns the objects. All three are set by the
    // time the hook runs.
    engine::Scene* scene = nullptr;
    GameManager* gm = nullptr;
    SceneObject* canvas = nullptr;
};

// Height at which a bus of the fleet stands on the ground.
inline float bus_height(int index) {
    const auto& t = content::bus_fleet()[static_cast<std::size_t>(index)].tuning;
    // Half the body plus the clearance puts the wheels at ground level, and 0.1 more starts the
    // bus just above it. A body 3 high with 0.3 clearance stands at 1.9.
    return t.body_size.y / 2 + t.ground_clearance + 0.1f;
}

// Paths are built by giving several markers the same parent. Their order of creation is the order
// of the points, so child(3) is the fourth.
inline SceneObject& marker(engine::Scene& s, const std::string& name, Vec3 at,
                           SceneObject* parent = nullptr) {
    auto& o = s.create(name, parent);
    o.set_position(at);
    return o;
}

// A panel (inactive) named after its field, with a button per operation given.
inline SceneObject& panel(
    MissionScene& m, const std::string& name,
    std::vector<std::pair<std::string, void (GameManager::*)()>> buttons = {}) {
    namespace ui = content::ui;
    auto& p = ui::group(*m.canvas, name, ui::centered({0, 0}, {600, 400}));
    // Buttons go from left to right at x = -200, 0 and 200. At 160 wide they leave gaps of 40, and
    // three fill the panel's 600.
    float x = -200;
    for (auto& [op, fn] : buttons) {
        // `op` serves as label and as the operation that click() searches for; the object's own
        // name gets "Button" added, which keeps it apart from a panel or field of the same name.
        ui::button(p, op + "Button", op, ui::centered({x, 120}, {160, 60}), op,
                   engine::bind(*m.gm, fn));
        x += 200;
    }
    p.set_active(false);
    return p;
}

inline Ref<engine::Text> text(MissionScene& m, const std::string& name,
                              SceneObject* parent = nullptr) {
    namespace ui = content::ui;
    // Starts empty, so a test can tell a text never written from one that was. Without a parent it
    // goes on the canvas and stays visible when panels close.
    auto& t = ui::text(parent ? *parent : *m.canvas, name, "", ui::centered({0, -300}, {400, 40}));
    return t.get<engine::Text>();
}

// Builds the scene around a GameManager; `customise` runs last, before the scene starts.
inline void build_mission_scene(engine::Scene& s,
                                const std::function<void(MissionScene&)>& customise) {
    namespace ui = content::ui;
    MissionScene m;
    m.scene = &s;

    auto& ground = s.create("Ground");
    ground.add<engine::BoxCollider>().set_size({400, 1, 400});
    // The box is 1 thick and centred at -0.5, so its top lies at y = 0, the level bus_height
    // counts from.
    ground.set_position({0, -0.5f, 0});

    auto& gm_object = s.create("GameManager");
    gm_object.tag = "GameManager";
    GameManager& gm = gm_object.add<GameManager>();
    // Must be set before the first panel(), which binds its buttons to this controller.
    m.gm = &gm;

    // Buses, each with its door animation, entry and stop state.
    for (int i = 0; i < kBuses; ++i) {
        auto& bus = content::build_bus(s, i, ("Bus" + std::to_string(i)).c_str());
        // Parked in a row 10 apart, well away from the record spawns at z = 0; bus 2 stands at x =
        // 20.
        bus.set_position({10.0f * static_cast<float>(i), bus_height(i), -50});
        // The animator sits on a child of the bus, not on the bus itself.
        auto& door = s.create("Door", &bus);
        door.add<engine::Animator>();
        bus.add<engine::VehicleEntry>();
        auto& trigger = bus.add<BusTrigger>();
        // Taken from the bus that build_bus made, so the trigger and the driving code share one
        // vehicle.
        trigger.busController = bus.get<engine::Vehicle>();
        trigger.gameManager = &gm;
        // Added in fleet order, so the index here is the bus number that add_drop_off and the
        // stored choice use.
        gm.BusPlayers.emplace_back(&bus);
    }

    // Cameras.
    auto camera = [&](const char* name) -> SceneObject& {
        auto& c = s.create(name);
        c.add<engine::Camera>().orthographic = false;
        return c;
    };
    gm.MainCamera = &camera("MainCamera");
    // The intro camera is on when the scene starts; the start turns it off where no intro runs.
    gm.SecCamera = &camera("SecCamera");
    // A child of the main camera, so switching that camera off takes the vehicle camera out of the
    // active hierarchy too. MainCamera must therefore be assigned first.
    auto& vehicle_camera = s.create("Vehicle_camera", gm.MainCamera.get());
    gm.Vehicle_camera = &vehicle_camera;
    gm.vehicleCamera = &vehicle_camera.add<engine::VehicleCamera>();
    gm.TPSCamera = &camera("TPSCamera");
    // The on-foot camera starts off, like its canvas and the driver below.
    gm.TPSCamera->set_active(false);

    // HUD.
    auto& canvas = ui::canvas(s, "Canvas");
    // panel() and text() draw on this canvas, so they can be used only from here on.
    m.canvas = &canvas;
    // The elements all lie on the same spot. That does no harm, because tests press buttons by
    // operation and not by screen position.
    auto element = [&](const char* name, bool active = true) -> SceneObject& {
        auto& o = ui::group(canvas, name, ui::centered({0, 0}, {100, 100}));
        o.set_active(active);
        return o;
    };
    gm.Vehicle_Canvas = &element("Vehicle_Canvas");
    gm.TPS_Canvas = &element("TPS_Canvas", false);
    gm.Vehicle_things = &element("Vehicle_things");
    auto& main_controller = element("mainController", false);
    gm.mainController = &main_controller;
    // The controls live on an inactive object, so they come into play only once `mainController`
    // is switched on.
    gm.demo = &main_controller.add<engine::DriveControls>();
    auto& dash = element("uIDashboardDisplay");
    gm.uIDashboardDisplay = &dash.add<engine::Dashboard>();
    gm.uIDashboardDisplay->panel =
        &ui::group(dash, "DashboardPanel", ui::centered({0, 0}, {50, 50}));
    gm.steeringicon = &element("steeringicon");
    gm.buttonicon = &element("buttonicon");
    gm.inoutBtn = &element("inoutBtn");
    gm.hitchanceimage = &element("hitchanceimage", false);
    gm.Timer = &element("Timer");
    gm.arrow = {&element("arrow0"), &element("arrow1")};

    // Panels and texts.
    gm.startmission = &panel(m, "startmission", {{"StartGame", &GameManager::StartGame}});
    // panel() leaves every panel inactive, but a mission opens on this one.
    gm.startmission->set_active(true);
    // Parented to the panel, so the statement shows and hides with it.
    gm.missionStatement = text(m, "missionStatement", gm.startmission.get());
    gm.levelnotext = text(m, "levelnotext");
    gm.openDoorPanel = &panel(m, "openDoorPanel", {{"OpenDoorPanel", &GameManager::OpenDoorPanel}});
    gm.Takereward = &panel(
        m, "Takereward",
        {{"unlockvehicle", &GameManager::unlockvehicle}, {"enablebus", &GameManager::enablebus}});
    gm.prefailPanel = &panel(m, "prefailPanel");
    gm.prefailtext = text(m, "prefailtext", gm.prefailPanel.get());
    gm.levelFailPanel = &panel(m, "levelFailPanel",
                               {{"Restart", &GameManager::Restart}, {"Home", &GameManager::Home}});
    gm.precompletePanel = &panel(m, "precompletePanel");
    gm.precompletetext = text(m, "precompletetext", gm.precompletePanel.get());
    gm.levelWinPanel = &panel(m, "levelWinPanel",
                              {{"Restart", &GameManager::Restart}, {"Home", &GameManager::Home}});
    // Made apart from the panel's other buttons because the controller keeps a pointer to it. It
    // sits at y = 180, clear of their row at 120.
    gm.Nextbutton =
        &ui::button(*gm.levelWinPanel, "Nextbutton", "Next", ui::centered({0, 180}, {160, 60}),
                    "Next", engine::bind(gm, &GameManager::Next));
    gm.Comingsoonpanel = &panel(m, "Comingsoonpanel");
    gm.levelPausePanel = &panel(m, "levelPausePanel",
                                {{"ResumePress", &GameManager::ResumePress},
                                 {"PauseHome", &GameManager::PauseHome},
                                 {"PauseRestart", &GameManager::PauseRestart}});
    gm.LoadingPanel = &panel(m, "LoadingPanel");
    gm.notificationPanel = &panel(m, "notificationPanel");
    gm.notificationText = text(m, "notificationText", gm.notificationPanel.get());
    gm.dropopenDoorPanel =
        &panel(m, "dropopenDoorPanel", {{"dropOpenDoor", &GameManager::dropOpenDoor}});
    gm.cinematicView = &panel(m, "cinematicView");
    gm.cinematicViewDrop = &panel(m, "cinematicViewDrop");
    gm.gameTimer = text(m, "gameTimer");
    gm.coinsText = text(m, "coinsText");
    gm.hitChanceText = text(m, "hitChanceText");
    // No controller field refers to this button; a test reaches it by its operation, "PausePress".
    ui::button(canvas, "PauseButton", "||", ui::anchored({1, 0}, {-60, 60}, {80, 80}), "PausePress",
               engine::bind(gm, &GameManager::PausePress));

    // World.
    auto world = [&](const char* name, bool active = true) -> SceneObject& {
        auto& o = s.create(name);
        o.set_active(active);
        return o;
    };
    // Both environments, the lights and the weather objects start active, so a test that finds one
    // off knows that the mission code switched it off.
    gm.CityEnvironment = &world("CityEnvironment");
    gm.ParkingEnvironment = &world("ParkingEnvironment");
    gm.FreeModeProps = &world("FreeModeProps");
    gm.WaypointsForRam = &world("WaypointsForRam");
    gm.lights = &world("lights");
    gm.rain = &world("rain");
    gm.snow = &world("snow");
    gm.daylight = &world("daylight");
    // Three separate materials, so they can be told apart by identity although their contents are
    // alike.
    gm.morning = std::make_shared<engine::Material>();
    gm.evening = std::make_shared<engine::Material>();
    gm.night = std::make_shared<engine::Material>();
    gm.bgmusic = &world("bgmusic").add<engine::AudioSource>();
    // The one world object built inactive: the driver is not on foot when the mission begins.
    auto& driver = world("Driver", false);
    driver.tag = "Character";
    gm.Driver = &driver;
    gm.walkingPlayer = &driver.add<engine::Character>();
    auto& fader = world("fadeinout");
    gm.fadeinout = &fader.add<fadeinout>();
    for (int i = 0; i < kSpawnPoints; ++i)
        gm.differentpos.emplace_back(
            &marker(s, "differentpos" + std::to_string(i), {40.0f * static_cast<float>(i), 2, 60}));

    // Records: every level has its spawn point, intro camera pose and inactive level root.
    auto record = [&](const std::string& prefix, int i, float max_time) {
        MyLevels r;
        // Records are 5 apart along x, so level 16 spawns at x = 80. Career and parking records of
        // the same index share their place but not their objects, whose names carry the prefix.
        const float x = 5.0f * static_cast<float>(i);
        r.BusSpawnPosition = &marker(s, prefix + "Spawn" + std::to_string(i), {x, 2, 0});
        r.SecCameraPosition = &marker(s, prefix + "SecCamera" + std::to_string(i), {x, 10, -20});
        auto& level = s.create(prefix + "Level" + std::to_string(i));
        level.set_active(false);
        r.Level = &level;
        // Career levels get 180 and parking levels 120, so the two modes can be told apart by
        // their time.
        r.maxTime = max_time;
        r.MissionStatement = prefix + " mission " + std::to_string(i);
        r.weather = myweather::simple;
        r.timenow = timeview::Morning;
        return r;
    };
    // Pushed in order, so the stored level number is the index of its record.
    for (int i = 0; i < kCareerRecords; ++i) gm.myLevels.push_back(record("Career", i, 180));
    for (int i = 0; i < kParkingRecords; ++i) gm.PmyLevels.push_back(record("Parking", i, 120));

    // The hook may be empty, and calling an empty std::function throws. Everything above exists by
    // now, so the hook can change any record or add stops.
    if (customise) customise(m);
}

// A pick stop near the origin: `speeds.size()` children tagged "pickChild", each with one
// boarding path per bus (four points ending beside that bus's spawn), the one at `last` marked
// `lastone`. Returns the children.
inline std::vector<passengerMove*> add_pick_stop(MissionScene& m, const std::vector<float>& speeds,
                                                 std::size_t last, Vec3 at = {3, 0, 0}) {
    engine::Scene& s = *m.scene;
    std::vector<passengerMove*> children;
    for (std::size_t c = 0; c < speeds.size(); ++c) {
        auto& child =
            marker(s, "Child" + std::to_string(c), at + Vec3{0, 0, 1.5f * static_cast<float>(c)});
        child.tag = "pickChild";
        child.add<engine::Animator>();
        auto& walker = child.add<passengerMove>();
        walker.gameManager = m.gm;
        walker.speed = speeds[c];
        // A `last` outside the list marks nobody.
        walker.lastone = c == last;
        // Paths are pushed in bus order, so the index in `waypointContainer` is the bus number.
        // "PickPath1_2" is the path of child 1 to bus 2.
        for (int b = 0; b < kBuses; ++b) {
            auto& path = s.create("PickPath" + std::to_string(c) + "_" + std::to_string(b));
            // Each path runs 2 units towards lower x, shifted along z by 1.5 per child and 1 per
            // bus. From the default place, child 1 going to bus 2 has x = 2.5, 2, 1.5, 1 at z =
            // 3.5.
            for (int p = 0; p < 4; ++p)
                marker(s, "P" + std::to_string(p),
                       at + Vec3{-0.5f * static_cast<float>(p + 1), 0,
                                 1.5f * static_cast<float>(c) + static_cast<float>(b)},
                       &path);
            walker.waypointContainer.emplace_back(&path);
        }
        children.push_back(&walker);
    }
    return children;
}

// Children getting off bus `bus` at a drop stop: inactive until the stop activates them, each with
// its own four-point path; the one at `last` is marked `lastone`.
inline std::vector<DropPassenger*> add_drop_off(MissionScene& m, int bus, std::size_t count,
                                                std::size_t last, Vec3 at = {-3, 0, 0}) {
    engine::Scene& s = *m.scene;
    // Needs the buses, so call it from the hook. The children are known to this one trigger only;
    // a mission played with another bus will not bring them out.
    auto* trigger = m.gm->BusPlayers[static_cast<std::size_t>(bus)]->get<BusTrigger>();
    std::vector<DropPassenger*> walkers;
    for (std::size_t c = 0; c < count; ++c) {
        // The children stand 1 apart along z, each at the start of a path of its own.
        const Vec3 start = at + Vec3{0, 0, static_cast<float>(c)};
        auto& child = marker(s, "DropChild" + std::to_string(c), start);
        auto& walker = child.add<DropPassenger>();
        walker.animator = &child.add<engine::Animator>();
        // As at the pick stop, a `last` of `count` or more marks nobody.
        walker.lastone = c == last;
        auto& path = s.create("DropPath" + std::to_string(c));
        // Steps of 0.6 away from the stop: from the default x = -3 the points are at -3.6, -4.2,
        // -4.8 and -5.4.
        for (int p = 0; p < 4; ++p)
            marker(s, "D" + std::to_string(p),
                   start + Vec3{-0.6f * static_cast<float>(p + 1), 0, 0}, &path);
        walker.waypointContainer = &path;
        // Switched off last, once components and path are in place.
        child.set_active(false);
        trigger->dropObjects.emplace_back(&child);
        walkers.push_back(&walker);
    }
    return walkers;
}

enum class Mode { Career, Parking, Free };

// An engine on an in-memory store with recording services; scene 2 is the mission scene above
// (with the test's customising hook), scene 1 an empty stand-in for the menu.
class MissionTest : public ::testing::Test {
  protected:
    // The tests of a run share one process, so static state is reset here or it would leak from
    // one test to the next. The scene lambdas capture `this` and read `customise` when scene 2
    // loads, not now, so a test may set or replace the hook at any time before a start.
    MissionTest()
        : game_(std::make_unique<engine::MemoryPreferenceStore>(),
                engine::headless_services(engine::AdsMode::Auto, 4096)) {
        MainMeny::reset_process_state();
        preload::reset_process_state();
        GameManager::reset_process_state();
        BusTrigger::reset_process_state();
        engine::SceneTable table;
        table[scene_index::StartUp] = [](engine::Scene&) {};
        table[scene_index::MainMenu] = [](engine::Scene& s) { s.create("MainMeny"); };
        table[scene_index::Gameplay] = [this](engine::Scene& s) {
            build_mission_scene(s, [this](MissionScene& m) {
                if (customise) customise(m);
            });
        };
        game_.set_scene_table(table);
        prefs().set_float(keys::sound, 1);
        prefs().set_float(keys::music, 1);
    }

    void set_mode(Mode mode) {
        // Free mode has no flag of its own: it leaves both of these false.
        MainMeny::career = mode == Mode::Career;
        MainMeny::Parking = mode == Mode::Parking;
    }
    // Loads scene 2 and runs its first frame (its start steps).
    void start_mission() {
        game_.start(scene_index::Gameplay);
        frames(1);
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) game_.frame(dt);
    }
    // Rounds to the nearest frame. Plain truncation could lose one when the quotient falls just
    // under a whole number; 1.9 seconds must give 114 frames.
    void seconds(double s, double dt = 1.0 / 60) { frames(static_cast<int>(s / dt + 0.5), dt); }

    // Looked up again on each call because a start or restart replaces the scene. Don't keep the
    // reference across a reload.
    GameManager& gm() {
        auto* o = game_.scene().find_including_inactive("GameManager");
        EXPECT_NE(o, nullptr);
        return *o->get<GameManager>();
    }
    // Finds inactive objects too, which is needed since most panels start that way.
    SceneObject& at(std::string_view name) {
        auto* o = game_.scene().find_including_inactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // True only if the parents are active as well, so a text on a closed panel counts as inactive.
    bool active(std::string_view name) { return at(name).active_in_hierarchy(); }
    std::string text_of(std::string_view name) {
        auto* t = at(name).get<engine::Text>();
        // The fallback keeps an object without a text component apart from one whose text is
        // empty.
        return t ? t->text : "(no text)";
    }
    // Follows the controller's current bus, so the result depends on the bus chosen for this
    // mission.
    BusTrigger& bus_trigger() { return *gm().current_bus_trigger(); }
    // Presses the active, clickable button bound to `op`, as a tap would.
    void click(std::string_view op) {
        engine::Button* found = nullptr;
        // If several buttons share the operation, the last one visited is pressed. Those on closed
        // panels are skipped, so a click also proves that the panel is open.
        game_.scene().for_each_object([&](SceneObject& o) {
            if (auto* b = o.get<engine::Button>();
                b && b->operation == op && o.active_in_hierarchy() && b->clickable)
                found = b;
        });
        // A fatal assertion leaves this function only; the calling test carries on with the
        // failure recorded.
        ASSERT_NE(found, nullptr) << op;
        game_.input().queue_press(*found);
        // The press is queued, and this frame delivers it. Each click therefore costs one frame of
        // mission time.
        frames(1);
    }

    engine::PreferenceStore& prefs() { return game_.prefs(); }
    const std::vector<std::string>& events() {
        // The cast to a reference throws if the engine was not built with the recording service.
        // The list grows over the whole test, across scene reloads.
        return dynamic_cast<engine::RecordingAnalytics&>(game_.analytics()).events();
    }
    const std::vector<std::string>& ad_requests() {
        return dynamic_cast<engine::RecordingAdvertising&>(game_.ads()).requests();
    }
    bool has_event(const std::string& e) {
        for (auto& x : events())
            if (x == e) return true;
        return false;
    }

    // Read at every load of scene 2, restarts included, so whatever a lambda captures by reference
    // must still be alive then. Left empty, it gives the plain scene.
    std::function<void(MissionScene&)> customise;
    // Declared after the hook, so it is destroyed first and the hook outlives the scenes that use
    // it.
    engine::Engine game_;
};

}  // namespace mission_fixture
