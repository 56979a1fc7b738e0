#pragma once

#include <string>
#include <vector>

#include "content/levels/loader.h"

namespace content::levels {

// Operations of the mission controller a level's buttons and animation events may call.
const std::vector<std::string>& game_manager_operations();
// Operations of the scene's own buttons (door, result, pause and reward panels) that a level's
// objectives may press.
const std::vector<std::string>& scene_button_operations();

// Operations of the controller that scene 2's own panels call (not the level files).
const std::vector<std::string>& scene_panel_bindings();

// What the set of levels as a whole must use at least once: every tag of the bus's rules, every
// errand and prop, every record flag, both weathers, the three times of day, and every operation
// of the controller that only the scene calls. One line per thing missing.
std::vector<std::string> coverage_faults(const Catalogue& c);

}  // namespace content::levels
