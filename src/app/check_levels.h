#pragma once

#include <ostream>

namespace app {

// `zephyran --check-levels`: reads every level built into the game, checks each and the set as a
// whole (every tag, errand, prop, flag, weather and time of day used somewhere), prints one line
// per fault and a summary. Returns the exit status: 0 when all is sound, 1 otherwise.
int check_levels(std::ostream& out);

}  // namespace app
