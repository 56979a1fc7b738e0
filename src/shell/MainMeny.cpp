// The menu's start, its panel flow, the driving modes and the two level lists.
#include "shell/MainMeny.h"

#include <algorithm>
#include <climits>

#include "platform/core/engine.h"
#include "shell/bus_lock_record.h"
#include "shell/gift_ride.h"
#include "shell/owed_reward.h"
#include "shell/pref_keys.h"
#include "shell/scene_index.h"
#include "shell/shell_state.h"

bool& MainMeny::career = shell_state::career;
bool& MainMeny::Parking = shell_state::Parking;
engine::Ref<engine::SceneObject> MainMeny::Freemodewatchvideo;

namespace {
// How long the loading panel stays up before Level_Panel loads the gameplay scene.
constexpr double kMissionLoadDelay = 2.0;
constexpr int kCoinsPerVideo = 500;

// A panel left unset is skipped, so callers need no null check of their own.
void show(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->set_active(active);
}
}  // namespace

void MainMeny::reset_process_state() {
    career = false;
    Parking = false;
    Freemodewatchvideo = nullptr;
}

// Static, so a reward needs no menu instance: it acts through the shared prompt reference and the
// stored coins. Kinds other than 1 and 2 change nothing.
void MainMeny::apply_reward(engine::Engine& engine, int kind) {
    switch (kind) {
        case 1:
            // Only for the rest of this menu visit: the prompt is back at the next start.
            if (Freemodewatchvideo) Freemodewatchvideo->set_active(false);
            break;
        case 2: {
            auto& prefs = engine.prefs();
            const int cash = prefs.get_int(keys::Cash);
            // Saturates instead of overflowing. The test subtracts from INT_MAX, so it cannot
            // overflow itself: a balance of INT_MAX - 100 becomes INT_MAX.
            prefs.set_int(keys::Cash,
                          cash > INT_MAX - kCoinsPerVideo ? INT_MAX : cash + kCoinsPerVideo);
            break;
        }
        default:
            break;
    }
}

void MainMeny::start() {
    auto& prefs = engine().prefs();
    initialBusLock = busLock;
    if (const int paid = owed_reward::pay_what_is_owed(prefs); paid > 0)
        log_line("paid " + std::to_string(paid) +
                 " coins owed for a mission won before its win panel opened");
    if (!prefs.has_key(keys::control)) prefs.set_int(keys::control, 1);
    unlockbus();
    Freemodewatchvideo = Freemodewatchvideo2;
    // Back from the bus gift's free ride: the garage opens on the player's own bus.
    gift_ride::end(prefs);
    currentBus = prefs.get_int(keys::Truck);
    select_control(prefs.get_int(keys::control));
    Select_Quality(prefs.get_int(keys::quality));
    checksound();
    Parking = false;
    career = false;
    if (prefs.has_key(keys::Buybus)) PurchasePlaneGameplay();
    engine().clock().time_scale = 1;
    // The record is stored as it was read (a short one is extended only by an unlock or a
    // purchase), or from the garage's array when there is none to read.
    const std::optional<std::vector<bool>> record = load_bus_lock_record(prefs);
    store_bus_lock_record(prefs, record ? *record : busLock,
                          [this](const std::string& l) { log_line(l); });
    load_bus_lock();
    Spawn(currentBus);
    auto& ads = engine().ads();
    ads.hide_banner();
    ads.hide_rect_banner();
    ads.show_banner();
}

void MainMeny::update() {
    // Coins granted by a rewarded video show in the same frame the reward arrives.
    if (cashText) cashText->text = std::to_string(engine().prefs().get_int(keys::Cash));
    if (video_notice_left_ > 0 && (video_notice_left_ -= engine().clock().delta_time) <= 0)
        HideVideoNotice();
}

void MainMeny::PlayPressed() {
    show(MainPanel, false);
    show(busPanel, true);
}

void MainMeny::TruckBack() {
    show(busPanel, false);
    show(MainPanel, true);
}

void MainMeny::Pick_And_Drop_Selection() {
    Parking = false;
    career = true;
    show(Modepanel, false);
    show(LevelPanel, true);
    LevelSelectionFilm();
    refresh_bus_choices();
}

void MainMeny::Parking_Selection() {
    Parking = true;
    career = false;
    show(Modepanel, false);
    show(ParkingLevelPanel, true);
    LevelSelectionFilm2();
}

// Leaving both flags false is what selects free drive, so there is no level list and loading
// starts at once.
void MainMeny::Free_Mode_Selection() {
    Parking = false;
    career = false;
    show(Modepanel, false);
    start_mission_loading();
}

// The stored level also matters to unlockbus at the next menu start: 2 or higher, here or in the
// parking key, unlocks bus 1.
void MainMeny::Select_Level(int level) {
    engine().prefs().set_int(keys::Level, level);
    start_mission_loading();
}

void MainMeny::Select_parking_Level(int level) {
    engine().prefs().set_int(keys::PLevel, level);
    start_mission_loading();
}

// Callers store their mode or level first, since the scene change follows from the delayed
// Level_Panel call without further input.
void MainMeny::start_mission_loading() {
    show(loadingPanel, true);
    engine().ads().hide_banner();
    engine().ads().show_interstitial();
    invoke(&MainMeny::Level_Panel, kMissionLoadDelay);
}

void MainMeny::LevelBack() {
    show(LevelPanel, false);
    show(busPanel, true);
}

// Stores the chosen bus and keeps the level list open; no scene is loaded here. The refresh then
// moves the selected picture to the new choice.
void MainMeny::LoadLevel(int truck) {
    engine().prefs().set_int(keys::Truck, truck);
    show(LevelPanel, true);
    refresh_bus_choices();
}

void MainMeny::Level_Panel() {
    engine().load_scene(scene_index::Gameplay);
}

void MainMeny::mini_game() {
    engine().ads().hide_banner();
    engine().ads().hide_rect_banner();
    engine().load_scene(scene_index::PuzzleLevelSelect);
}

void MainMeny::LevelSelectionFilm() {
    build_level_list(LevelButtons, levelLock, keys::levelComplete);
}

void MainMeny::LevelSelectionFilm2() {
    build_level_list(PLevelButtons, PlevelLock, keys::PlevelComplete);
}

// The stored number is the index of the highest open level, not a count: 3 opens buttons 0 to 3. A
// missing key is written as 0, which opens just the first level.
void MainMeny::build_level_list(std::vector<engine::Ref<engine::SceneObject>>& buttons, int& lock,
                                std::string_view key) {
    auto& prefs = engine().prefs();
    if (prefs.has_key(key)) {
        lock = prefs.get_int(key);
    } else {
        lock = 0;
        prefs.set_int(key, 0);
    }
    auto open = [](const engine::Ref<engine::SceneObject>& b, bool is_open) {
        if (!b) return;
        if (auto* button = b->get<engine::Button>()) button->clickable = is_open;
        if (auto* mark = b->child(1)) mark->set_active(!is_open);
    };
    // Everything is locked first, so the loop below has only to open levels, and a negative mark
    // leaves the whole list locked.
    for (auto& b : buttons) open(b, false);
    if (lock < 0 || buttons.empty()) return;
    // A stored mark past the list (a damaged store) opens the whole list and marks its last level.
    const int highest = std::min(lock, static_cast<int>(buttons.size()) - 1);
    for (int i = 0; i <= highest; ++i) {
        auto& b = buttons[static_cast<std::size_t>(i)];
        open(b, true);
        if (i == highest && b) {
            if (auto* image = b->get<engine::Image>()) image->picture = Selectedlevel;
        }
    }
}

void MainMeny::log_line(const std::string& line) {
    engine().log().write(line);
}
