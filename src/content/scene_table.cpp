/*
 * Connects the game's scenes and its static state to the engine. install is the entry point: it
 * clears state that outlives a scene, hands over the scene builders, then sets up panel keys and
 * the ad reward handler. The puzzle scenes take their scene numbers and preference keys from
 * puzzle_links, and process_flags exposes static and mission state by name.
 */
#include "content/scene_table.h"

#include "content/back_key.h"
#include "content/scenes.h"
#include "missions/BusTrigger.h"
#include "missions/GameManager.h"
#include "platform/ui/panel_keys.h"
#include "puzzle/GameController.h"
#include "puzzle/HR_Gameplay.h"
#include "puzzle/MadeBoards.h"
#include "shell/MainMeny.h"
#include "shell/pref_keys.h"
#include "shell/preload.h"
#include "shell/scene_index.h"

namespace content {

engine::SceneTable scene_table() {
    // Position is the scene's number, counted from 0: puzzle select is 3 and puzzle play 4.
    // Inserting a builder earlier shifts the later ones, so append new scenes or renumber
    // scene_index with them.
    return {build_startup_scene, build_menu_scene, build_gameplay_scene, build_puzzle_select_scene,
            build_puzzle_play_scene};
}

PuzzleLinks puzzle_links() {
    // Filled by position; the two keys are both strings, so swapping them would still compile.
    return {scene_index::MainMenu, scene_index::PuzzleLevelSelect, scene_index::PuzzlePlay,
            std::string(keys::sound), std::string(keys::ads)};
}

void reset_process_state() {
    preload::reset_process_state();
    MainMeny::reset_process_state();
    GameController::reset_process_state();
    MadeBoards::reset_process_state();
    GameManager::reset_process_state();
    BusTrigger::reset_process_state();
}

// Each entry holds a function rather than a value, so a caller reads the flag as it stands at the
// moment of the call.
std::vector<std::pair<std::string, std::function<bool()>>> process_flags() {
    return {
        {"lowdevice", [] { return preload::lowdevice; }},
        {"career", [] { return MainMeny::career; }},
        {"Parking", [] { return MainMeny::Parking; }},
        {"HintMode", [] { return GameController::HintMode; }},
        // The running mission's controller and its bus; false outside the gameplay scene.
        {"gameStart", [] { return GameManager::Instance && GameManager::Instance->gameStart; }},
        {"winOrlose", [] { return GameManager::Instance && GameManager::Instance->winOrlose; }},
        {"opened", [] { return GameManager::Instance && GameManager::Instance->opened; }},
        {"dropopened", [] { return GameManager::Instance && GameManager::Instance->dropopened; }},
        {"stopDone", [] {
             BusTrigger* t =
                 GameManager::Instance ? GameManager::Instance->current_bus_trigger() : nullptr;
             // False too while the mission has no current bus trigger.
             return t && t->stopDone;
         }}};
}

void install(engine::Engine& engine) {
    reset_process_state();
    engine.set_scene_table(scene_table());
    auto& keys = engine.input_system<engine::PanelKeys>();
    keys.confirm_operations = confirm_operations();
    keys.back_operations = back_operations();
    // The handler holds engine by reference, so engine must outlive it.
    engine.ads().set_reward_handler([&engine](int kind) {
        if (kind == 1 || kind == 2) MainMeny::apply_reward(engine, kind);
        // Only the running play scene's controller takes a hint; elsewhere the reward is lost.
        if (kind == HR_Gameplay::kHintReward)
            if (GameController* controller = GameController::Instance.get()) controller->PaidHint();
    });
}

}  // namespace content
