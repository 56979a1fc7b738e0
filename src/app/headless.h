#pragma once

#include <iosfwd>

#include "app/options.h"

namespace app {

// Runs the game with no window, driven by the script of the options (or `script_input`).
// Returns the exit status of the automation language.
int run_headless(const Options& options, std::istream& script_input, std::ostream& out,
                 std::ostream& err);

}  // namespace app
