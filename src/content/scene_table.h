#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "puzzle/puzzle_links.h"

namespace content {

// Index 0 start-up, 1 main menu, 2 bus gameplay, 3 puzzle level select, 4 puzzle play.
engine::SceneTable scene_table();

// The scenes and shared store keys the puzzle screens are handed.
PuzzleLinks puzzle_links();

// Resets every process-wide value of the game (mode flags, low-device flag, puzzle state) to its
// value at process start. Called once per engine start, so each test run starts clean.
void reset_process_state();

// The game's process-wide flags by name, for automation ("lowdevice", "career", ...).
std::vector<std::pair<std::string, std::function<bool()>>> process_flags();

// Everything the game hangs on an engine before its first scene: the scene table, a clean
// process state and the handler of rewarded videos.
void install(engine::Engine& engine);

}  // namespace content
