// The running mission: the heads-up display and clock every frame, parking hits, the two-step
// failure and completion, and the buttons of the result and pause panels.
#include <cmath>
#include <string>

#include "missions/GameManager.h"
#include "missions/coins.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "shell/owed_reward.h"
#include "shell/pref_keys.h"
#include "shell/scene_index.h"
#include "shell/shell_state.h"
#include "shell/stored_values.h"

namespace {
constexpr int kReward = 500;
// Seconds of game time between the first step of an outcome (PreFail, PreComplete) and its result
// panel (LevelFail, LevelComplete).
constexpr double kResultDelay = 5.0;
// Used twice by GameHitOver: as the gap between counted knocks, and as the wait before
// waitfornexthit lets parking count again.
constexpr double kHitPause = 0.5;
constexpr double kPausedTimeScale = 1e-7;  // not 0: the game stands practically still
constexpr double kPauseButtonDelay = 1.0;

void show(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->set_active(active);
}
void say(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (t) t->text = text;
}
std::string two_digits(long v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}
}  // namespace

// The test is written as a negation so that NaN, which fails every comparison, also gives "0:0".
// Below a minute the seconds are rounded and not padded: 5.2 gives "0:5". From a minute up they
// are cut to whole seconds and padded: 75.9 becomes 75, then "01:15".
std::string mission_clock_text(float seconds) {
    if (!(seconds >= 0)) return "0:0";
    if (seconds < 60) return "0:" + std::to_string(std::lrint(seconds));
    const long whole = static_cast<long>(std::floor(static_cast<double>(seconds)));
    return two_digits((whole / 60) % 60) + ":" + two_digits(whole % 60);
}

void GameManager::update() {
    watch_first_drive();
    refresh_hit_text();
    say(coinsText, std::to_string(engine().prefs().get_int(keys::Cash)));
    if (gameStart && !held) {
        maxTime -= static_cast<float>(engine().clock().delta_time);
        if (maxTime < 0) {
            // A free drive ends well when its time is up. maxTime stays below 0 on the following
            // frames, so winfree must be set here; otherwise the reward would be paid again each
            // frame.
            if (!winfree) {
                freemode_level_complete();
                winfree = true;
            } else if (!winOrlose && !shell_state::Parking && shell_state::career) {
                // PreFail has to come before winOrlose is set, because it returns at once when an
                // outcome has already begun. It does not stop the clock itself, so gameStart is
                // cleared here.
                PreFail("Time is over");
                winOrlose = true;
                gameStart = false;
            }
        }
    }
    say(gameTimer, mission_clock_text(maxTime));
}

void GameManager::refresh_hit_text() {
    // The total is one more than the hits allowed, because the hit after the last allowed one
    // fails: with totalhit at 7 a fresh course reads "0 / 8".
    say(hitChanceText, std::to_string(hit) + " / " + std::to_string(totalhit + 1));
}

void GameManager::GameHitOver() {
    // Knocks for the result: one in any half second, as parking counts its hits.
    const double now = engine().clock().time;
    // The first knock counts whatever the clock says. lastKnockTime moves only with a counted
    // knock, so contacts at 10.0, 10.3 and 10.6 s count as two: the second is 0.3 s after the
    // first, the third 0.6 s.
    if (knocks == 0 || now - lastKnockTime >= kHitPause) {
        ++knocks;
        lastKnockTime = now;
        engine().device().rumble(engine::Rumble::Hit);  // once a knock, as it is counted
    }
    if (shell_state::Parking && hitonce) {
        // With totalhit at 7, the first seven counted hits raise hit from 0 to 7; the eighth
        // leaves it at 7 and fails the mission.
        if (hit < totalhit) {
            ++hit;
            refresh_hit_text();
        } else {
            PreFail("Drive Carefully!\n You hit many times");
        }
        hitonce = false;
    }
    invoke(&GameManager::waitfornexthit, kHitPause);
}

void GameManager::waitfornexthit() {
    hitonce = true;
}

// First step of a failure. The first outcome to begin wins, since winOrlose turns later calls
// away, and LevelFail swaps the panels after the delay. The sound stays muted until a button such
// as Restart or Home sets the stored volume again.
void GameManager::PreFail(const std::string& message) {
    if (winOrlose) return;
    engine().audio().volume = 0;
    set_dashboard(engine::Dashboard::Mode::Off);
    winOrlose = true;
    show(prefailPanel, true);
    say(prefailtext, message);
    invoke(&GameManager::LevelFail, kResultDelay);
}

void GameManager::LevelFail() {
    show(prefailPanel, false);
    show(levelFailPanel, true);
    auto& ads = engine().ads();
    ads.hide_banner();
    ads.show_rect_banner();
    ads.show_interstitial();
    LevelFailAnalytics();
}

void GameManager::PreComplete(const std::string&) {
    if (winOrlose) return;
    gameStart = false;
    show(Nextbutton, true);
    engine().audio().volume = 0;
    set_dashboard(engine::Dashboard::Mode::Off);
    winOrlose = true;
    show(precompletePanel, true);
    // Each mode has its one line of praise; what the caller passed is not shown.
    say(precompletetext, shell_state::Parking ? " You Parked your Bus successfully "
                                              : "Congrats !! You have achieved the target");

    auto& prefs = engine().prefs();
    const std::string_view done_key =
        shell_state::Parking ? keys::PlevelComplete : keys::levelComplete;
    const int last = shell_state::Parking ? kLastParkingLevel : kLastCareerLevel;
    // The level comes from the stored values, not from currentLevel or PcurrentLevel; Next reads
    // it the same way.
    const int level = shell_state::Parking ? stored_values::parking_level(prefs)
                                           : stored_values::career_level(prefs);
    // The reward is owed with the opened level, so a game stopped before the win panel pays it at
    // the next start.
    prefs.transaction([&] {
        // The stored progress only rises. Finishing level 7 with 7 stored writes 8, while
        // replaying level 3 compares 7 with 4 and leaves it alone. The last level writes no
        // progress but still owes the reward.
        if (level < last && prefs.get_int(done_key) < level + 1) prefs.set_int(done_key, level + 1);
        owed_reward::owe(prefs, kReward);
    });
    if (level >= last) {
        // Nothing follows the last level: the result panel offers restart and home only.
        show(Comingsoonpanel, true);
        show(Nextbutton, false);
    }
    invoke(&GameManager::LevelComplete, kResultDelay);
}

// Second step of a completion, and where the reward that PreComplete recorded as owed is settled.
void GameManager::LevelComplete() {
    show(precompletePanel, false);
    show(levelWinPanel, true);
    owed_reward::pay_at_win_panel(engine().prefs(), kReward);
    LevelCompleteAnalytics();
    auto& ads = engine().ads();
    ads.hide_banner();
    ads.show_rect_banner();
    ads.show_interstitial();
}

// A free drive completes in one step: no praise panel, no delay and no owed record, so the coins
// are paid directly. Nothing here guards against a second call; update does that through winfree.
void GameManager::freemode_level_complete() {
    show(Nextbutton, false);
    engine().audio().volume = 0;
    set_dashboard(engine::Dashboard::Mode::Off);
    say(precompletetext, "Level completed");
    show(levelWinPanel, true);
    LevelCompleteAnalytics();
    missions::pay_coins(engine().prefs(), kReward);
    auto& ads = engine().ads();
    ads.hide_banner();
    ads.show_rect_banner();
    ads.show_interstitial();
}

void GameManager::LevelFailAnalytics() {
    auto& analytics = engine().analytics();
    // Parking is tested first, so it decides the event name even if career is set as well.
    if (shell_state::Parking)
        analytics.log_event("parking_fail" + std::to_string(PcurrentLevel));
    else if (shell_state::career)
        analytics.log_event("career_fail" + std::to_string(currentLevel));
    else
        analytics.log_event("free_fail1");
}

void GameManager::LevelCompleteAnalytics() {
    auto& analytics = engine().analytics();
    if (shell_state::Parking)
        analytics.log_event("parking_complete" + std::to_string(PcurrentLevel));
    else if (shell_state::career)
        analytics.log_event("career_complete" + std::to_string(currentLevel));
    else
        analytics.log_event("free_complete1");
}

void GameManager::load_scene(int index) {
    engine().load_scene(index);
}

void GameManager::Next() {
    show(LoadingPanel, true);
    auto& prefs = engine().prefs();
    const std::string_view key = shell_state::Parking ? keys::PLevel : keys::Level;
    const int last = shell_state::Parking ? kLastParkingLevel : kLastCareerLevel;
    // The level just played, as the start read it (an edited store's value inside the list).
    const int stored = shell_state::Parking ? stored_values::parking_level(prefs)
                                            : stored_values::career_level(prefs);
    auto& ads = engine().ads();
    if (stored >= last) {
        // No record follows the last level: the player goes home with the progress unchanged.
        ads.hide_banner();
        ads.hide_rect_banner();
        load_scene(scene_index::MainMenu);
        return;
    }
    // The stored value is what carries the choice over the scene change, so it must be written
    // before the load.
    const int n = stored + 1;
    (shell_state::Parking ? PcurrentLevel : currentLevel) = n;
    prefs.set_int(key, n);
    ads.hide_banner();
    ads.hide_rect_banner();
    load_scene(scene_index::Gameplay);
}

void GameManager::Restart() {
    show(LoadingPanel, true);
    leave_scene();
    // An outcome or the pause has set the volume to 0, so the player's stored setting is put back
    // before the scene is loaded.
    engine().audio().volume = stored_values::volume(engine().prefs(), keys::sound);
    engine().ads().hide_banner();
    engine().ads().hide_rect_banner();
    load_scene(scene().index());
}

void GameManager::Home() {
    show(LoadingPanel, true);
    leave_scene();
    engine().audio().volume = stored_values::volume(engine().prefs(), keys::sound);
    engine().ads().hide_banner();
    engine().ads().hide_rect_banner();
    load_scene(scene_index::MainMenu);
}

void GameManager::leave_scene() {
    leavingScene = true;
    paused = false;
    held = false;
    engine().clock().time_scale = 1;
}

void GameManager::PausePress() {
    paused = true;
    engine().clock().time_scale = kPausedTimeScale;
    show(levelPausePanel, true);
    engine().audio().volume = 0;
    engine().ads().show_rect_banner();
    engine().ads().show_interstitial();
}

void GameManager::ResumePress() {
    engine().clock().time_scale = 1;
    paused = false;
    engine().audio().volume = stored_values::volume(engine().prefs(), keys::sound);
    show(levelPausePanel, false);
    engine().ads().hide_banner();
    engine().ads().hide_rect_banner();
}

void GameManager::PauseHome() {
    show(LoadingPanel, true);
    leave_scene();
    engine().audio().volume = stored_values::volume(engine().prefs(), keys::sound);
    engine().ads().hide_banner();
    engine().ads().hide_rect_banner();
    // The delay counts game time, so leave_scene must already have put the time scale back to 1:
    // at the paused scale of 1e-7, one second would last ten million.
    invoke(&GameManager::HomeOnPause, kPauseButtonDelay);
}

void GameManager::PauseRestart() {
    show(LoadingPanel, true);
    leave_scene();
    engine().ads().hide_banner();
    engine().ads().hide_rect_banner();
    invoke(&GameManager::RestartOnPause, kPauseButtonDelay);
}

void GameManager::HomeOnPause() {
    load_scene(scene_index::MainMenu);
}

void GameManager::RestartOnPause() {
    load_scene(scene().index());
}
