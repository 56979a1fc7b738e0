// The mission's start: which mission, the world it is played in, where the bus and the player
// begin, the controls, and the operations the scene's controls and animations call.
#include <algorithm>
#include <string>

#include "missions/BusTrigger.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/render_world.h"
#include "platform/vehicle/vehicle.h"
#include "shell/bus_lock_record.h"
#include "shell/gift_ride.h"
#include "shell/owed_reward.h"
#include "shell/pref_keys.h"
#include "shell/shell_state.h"
#include "shell/stored_values.h"

engine::Ref<GameManager> GameManager::Instance;

namespace {
constexpr double kCareerIntro = 10.0;
constexpr float kFreeDriveSeconds = 300;
constexpr float kMusicVolume = 0.05f;
// Parking levels from this index on are played in the city instead of the parking ground.
constexpr int kLastParkingGroundLevel = 11;
constexpr int kGiftLevel = 2;

void show(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->set_active(active);
}
void take_pose(const engine::Ref<engine::SceneObject>& o,
               const engine::Ref<engine::SceneObject>& pose) {
    if (!o || !pose) return;
    o->set_position(pose->position());
    o->set_rotation(pose->rotation());
}
}  // namespace

void GameManager::start() {
    auto& prefs = engine().prefs();
    pay_owed_reward();
    checksound();
    Instance = this;
    // A store edited by hand: what is played instead of an impossible stored value, once a start.
    for (const std::string& line : stored_values::corrections(prefs)) engine().log().write(line);
    engine().clock().time_scale = 1;
    if (fadeinout) fadeinout->object_open();
    engine().audio().volume = stored_values::volume(prefs, keys::sound);
    if (shell_state::Parking)
        parking_start();
    else if (shell_state::career)
        career_start();
    else
        free_start();
    show_gift_ride();

    if (levelnotext) {
        if (shell_state::Parking)
            levelnotext->text = "Level  " + std::to_string(PcurrentLevel + 1);
        else if (shell_state::career)
            levelnotext->text = "Level  " + std::to_string(currentLevel + 1);
        else
            levelnotext->text = "Free Mode";
    }

    // Parking reads the career record's flag too, with currentLevel never loaded; our first
    // career record starts in the bus, so parking always does.
    const MyLevels* record = career_record();
    if (!shell_state::Parking && !shell_state::career) record = nullptr;
    if (record && record->Driver) {
        Third_Person();
    } else {
        if (auto* bus = current_bus_object(); bus && walkingPlayer) {
            if (auto* entry = bus->get<engine::VehicleEntry>()) {
                walkingPlayer->current_vehicle = entry;
                walkingPlayer->target_vehicle = entry;
                walkingPlayer->in_vehicle = true;
                walkingPlayer->get_in();
            }
        }
        Vehicle_Control();
    }

    winOrlose = false;
    stopTimer = false;
    gameStart = false;
    opened = false;
    dropopened = false;
    // A free drive's clock starts with the first press of the accelerator.
    awaitingFirstDrive = !shell_state::Parking && !shell_state::career;
    setcontrol();
    LevelStartAnalytics();
    engine().ads().hide_banner();
    engine().ads().hide_rect_banner();
}

void GameManager::parking_start() {
    show(lights, false);
    show(rain, false);
    show(snow, false);
    show(daylight, true);
    show(hitchanceimage, true);
    engine::render_world(scene()).sky = morning;
    show(Timer, false);
    show(inoutBtn, false);

    PcurrentLevel = stored_index(stored_values::parking_level(engine().prefs()),
                                 static_cast<int>(PmyLevels.size()));
    bus_gift(PcurrentLevel);
    currentBus =
        stored_index(stored_values::bus(engine().prefs()), static_cast<int>(BusPlayers.size()));

    show(FreeModeProps, false);
    const bool in_city = PcurrentLevel > kLastParkingGroundLevel;
    show(CityEnvironment, in_city);
    show(ParkingEnvironment, !in_city);

    if (const MyLevels* r = parking_record()) {
        maxTime = r->maxTime;
        if (missionStatement) missionStatement->text = r->MissionStatement;
        show(r->Level, true);
        show(MainCamera, false);
        take_pose(SecCamera, r->SecCameraPosition);
        place_current_bus(r->BusSpawnPosition);
    }
    // As a career mission does: the course seen from its intro camera with the mission card up,
    // until START or ten seconds later.
    invoke(&GameManager::StartGame, kCareerIntro);
}

void GameManager::career_start() {
    apply_traffic_rule();
    show(FreeModeProps, false);
    show(CityEnvironment, true);
    show(ParkingEnvironment, false);

    currentLevel = stored_index(stored_values::career_level(engine().prefs()),
                                static_cast<int>(myLevels.size()));
    bus_gift(currentLevel);
    currentBus =
        stored_index(stored_values::bus(engine().prefs()), static_cast<int>(BusPlayers.size()));

    if (const MyLevels* r = career_record()) {
        maxTime = r->maxTime;
        if (missionStatement) missionStatement->text = r->MissionStatement;
        show(r->Level, true);
        show(MainCamera, false);
        take_pose(SecCamera, r->SecCameraPosition);
        place_current_bus(r->BusSpawnPosition);

        show(rain, r->weather == myweather::rainy);
        show(snow, false);
        auto& sky = engine::render_world(scene()).sky;
        switch (r->timenow) {
            case timeview::Evening:
                sky = evening;
                show(lights, true);
                show(daylight, false);
                break;
            case timeview::Morning:
                sky = morning;
                show(lights, false);
                show(daylight, true);
                break;
            default:
                sky = night;
                show(lights, true);
                show(daylight, false);
                break;
        }
    }
    set_dashboard(engine::Dashboard::Mode::Off);
    invoke(&GameManager::StartGame, kCareerIntro);
}

void GameManager::free_start() {
    winfree = false;
    apply_traffic_rule();
    const int n = static_cast<int>(differentpos.size());
    // The last spawn point is never drawn.
    const int i = engine().random().range(0, n - 1);
    show(FreeModeProps, true);
    show(CityEnvironment, true);
    show(ParkingEnvironment, false);
    currentBus =
        stored_index(stored_values::bus(engine().prefs()), static_cast<int>(BusPlayers.size()));
    maxTime = kFreeDriveSeconds;
    show(MainCamera, true);
    if (i < n) place_current_bus(differentpos[static_cast<std::size_t>(i)]);
    show(SecCamera, false);
    gameStart = true;
    if (vehicleCamera) vehicleCamera->set_target(current_bus_object());
    set_dashboard(engine::Dashboard::Mode::Off);
    // There is no intro: the player drives at once, and the first press of the accelerator
    // starts the clock.
    show(mainController, true);
}

void GameManager::bus_gift(int level) {
    auto& prefs = engine().prefs();
    // The gift's free ride lasts for the gift level and its restarts; any other level is driven in
    // the player's own bus again.
    if (level != kGiftLevel) gift_ride::end(prefs);
    if (level != kGiftLevel || prefs.has_key(keys::Onceinlife)) return;
    // The gift is used up and given in one go: a game stopped in between must not leave it
    // used up and never given.
    prefs.transaction([&] {
        prefs.set_int(keys::Onceinlife, 1);
        const int truck = stored_values::bus(prefs);
        // On the last bus already (or past it, in an edited store), the gift is used up without
        // selecting a bus that does not exist.
        if (truck < static_cast<int>(BusPlayers.size()) - 1) {
            gift_ride::begin(prefs, truck);
            prefs.set_int(keys::Truck, truck + 1);
        }
    });
}

void GameManager::show_gift_ride() {
    auto* bus = current_bus_object();
    const bool on =
        (shell_state::career || shell_state::Parking) && bus && gift_ride::is_on(engine().prefs());
    show(giftRideNote, on);
    if (on && giftRideText)
        giftRideText->text = "A GIFT: THIS RUN IS A FREE RIDE IN THE " + bus->name;
}

void GameManager::pay_owed_reward() {
    if (const int paid = owed_reward::pay_what_is_owed(engine().prefs()); paid > 0)
        engine().log().write("paid " + std::to_string(paid) +
                             " coins owed for a mission won before its win panel opened");
}

int GameManager::stored_index(int stored, int count) {
    return count <= 0 ? 0 : std::min(stored, count - 1);
}

const MyLevels* GameManager::career_record() const {
    if (currentLevel < 0 || static_cast<std::size_t>(currentLevel) >= myLevels.size())
        return nullptr;
    return &myLevels[static_cast<std::size_t>(currentLevel)];
}

const MyLevels* GameManager::parking_record() const {
    if (PcurrentLevel < 0 || static_cast<std::size_t>(PcurrentLevel) >= PmyLevels.size())
        return nullptr;
    return &PmyLevels[static_cast<std::size_t>(PcurrentLevel)];
}

engine::SceneObject* GameManager::current_bus_object() const {
    if (currentBus < 0 || static_cast<std::size_t>(currentBus) >= BusPlayers.size()) return nullptr;
    return BusPlayers[static_cast<std::size_t>(currentBus)].get();
}

BusTrigger* GameManager::current_bus_trigger() const {
    auto* bus = current_bus_object();
    return bus ? bus->get<BusTrigger>() : nullptr;
}

void GameManager::place_current_bus(const engine::Ref<engine::SceneObject>& spawn) {
    auto* bus = current_bus_object();
    if (!bus) return;
    if (spawn) {
        bus->set_position(spawn->position());
        bus->set_rotation(spawn->rotation());
    }
    bus->set_active(true);
}

void GameManager::apply_traffic_rule() {
    show(WaypointsForRam, !shell_state::lowdevice);
}

void GameManager::set_dashboard(engine::Dashboard::Mode mode) {
    if (uIDashboardDisplay) uIDashboardDisplay->set_mode(mode);
}

void GameManager::StartGame() {
    // Under the loading cover the scheduled scene change stands: nothing cancels it, and the
    // mission that is being left does not begin.
    if (leavingScene) return;
    // A free drive's card goes away at START, but its clock waits for the accelerator: a click is
    // no drive.
    if (awaitingFirstDrive) {
        show(startmission, false);
        show(mainController, true);
        return;
    }
    begin_mission();
}

void GameManager::begin_mission() {
    if (leavingScene) return;
    cancel_invokes();
    awaitingFirstDrive = false;
    begun = true;
    // What the cancelled calls were still to do for a notice on show and a counted hit: the
    // notice still closes, the next hit still counts.
    if (notificationPanel && notificationPanel->active_self())
        invoke(&GameManager::CloseNotificationPanel, kNotificationSeconds);
    hitonce = true;
    show(startmission, false);
    show(mainController, true);
    if (shell_state::Parking) {
        show(inoutBtn, false);
        show(MainCamera, true);
        show(SecCamera, false);
    } else if (const MyLevels* r = shell_state::career ? career_record() : nullptr;
               r && r->opendoorPanle) {
        show(openDoorPanel, true);
    } else {
        // A free drive reads no career record: it always starts behind the wheel.
        if (!r || !r->Driver) show(MainCamera, true);
        show(SecCamera, false);
    }
    // Parking runs no clock: its limit is held, not counted down.
    gameStart = !shell_state::Parking;
    if (vehicleCamera) vehicleCamera->set_target(current_bus_object());
    if (!shell_state::Parking) apply_traffic_rule();
    set_dashboard(engine::Dashboard::Mode::Off);
}

bool GameManager::under_way() const {
    return gameStart || (shell_state::Parking && begun && !winOrlose);
}

void GameManager::watch_first_drive() {
    if (!awaitingFirstDrive) return;
    // An outcome reached before the first drive (an errand on foot) is not undone by starting
    // the clock, whose start would cancel the outcome's result panel.
    if (winOrlose) {
        awaitingFirstDrive = false;
        return;
    }
    auto* bus = current_bus_object();
    auto* vehicle = bus ? bus->get<engine::Vehicle>() : nullptr;
    if (!vehicle) return;
    for (auto source : {engine::DriveSource::Keyboard, engine::DriveSource::Touch,
                        engine::DriveSource::Gamepad, engine::DriveSource::Autopilot})
        if (vehicle->requested(source).throttle > 0) {
            awaitingFirstDrive = false;
            begin_mission();
            return;
        }
}

void GameManager::Third_Person() {
    show(Driver, true);
    show(Vehicle_things, false);
    show(Vehicle_camera, false);
    show(Vehicle_Canvas, false);
    show(TPSCamera, true);
    show(TPS_Canvas, true);
    if (const MyLevels* r = career_record()) take_pose(Driver, r->CharacterPos);
}

void GameManager::Vehicle_Control() {
    show(Vehicle_things, true);
    show(Vehicle_camera, true);
    show(Vehicle_Canvas, true);
    show(TPSCamera, false);
    show(TPS_Canvas, false);
}

void GameManager::setcontrol() {
    const int c = engine().prefs().get_int(keys::control);
    show(steeringicon, c == 0);
    show(buttonicon, c != 0);
    if (demo) demo->select_scheme(c);
}

void GameManager::setstering() {
    engine().prefs().set_int(keys::control, 0);
    setcontrol();
}

void GameManager::setbuttons() {
    engine().prefs().set_int(keys::control, 1);
    setcontrol();
}

void GameManager::checksound() {
    auto& prefs = engine().prefs();
    if (bgmusic)
        bgmusic->volume = stored_values::volume(prefs, keys::music) != 0 ? kMusicVolume : 0;
    engine().audio().volume = stored_values::volume(prefs, keys::sound) != 0 ? 1 : 0;
}

void GameManager::LevelStartAnalytics() {
    auto& analytics = engine().analytics();
    if (shell_state::Parking)
        analytics.log_event("parking_start" + std::to_string(PcurrentLevel));
    else if (shell_state::career)
        analytics.log_event("career_start" + std::to_string(currentLevel));
    else
        analytics.log_event("free_start1");
}

void GameManager::Levelarrows() {
    for (auto& a : arrow) show(a, false);
    set_dashboard(engine::Dashboard::Mode::Off);
}

void GameManager::dashboardOn() {
    set_dashboard(engine::Dashboard::Mode::Full);
}

void GameManager::time_Scale_one() {
    set_time_scale(1);
}

void GameManager::time_Scale_Zero() {
    set_time_scale(0);
}

void GameManager::set_time_scale(double scale) {
    if (leavingScene) return;
    held = scale == 0;
    // Under the pause panel the game stays practically still; the hold is kept for the resume.
    if (!paused) engine().clock().time_scale = scale;
}

void GameManager::enablebus() {
    if (const MyLevels* r = career_record())
        place_current_bus(r->BusSpawnPosition);
    else
        place_current_bus(nullptr);
    show(Takereward, false);
}

void GameManager::unlockvehicle() {
    // The last bus has no next one to unlock.
    const int next = currentBus + 1;
    if (next >= static_cast<int>(BusPlayers.size())) return;
    // A record shorter than the fleet reads its missing entries as the garage's first record:
    // bus 0 owned, the others locked.
    std::vector<bool> initial(BusPlayers.size(), false);
    if (!initial.empty()) initial[0] = true;
    unlock_bus_lock_entry(
        engine().prefs(), next, [this](const std::string& l) { engine().log().write(l); }, initial);
}
