// zephyran: the game in a window. With --headless it runs without one, driven by a script.
#include <iostream>
#include <string>
#include <vector>

#include "app/check_levels.h"
#include "app/headless.h"
#include "app/options.h"
#include "desktop/desktop_app.h"

// Picks one way to run, and the order of the tests settles conflicts: a bad option beats help,
// help beats the level check, and that beats headless mode. Bad options end with status 2 and
// print the usage to the error stream, while requested help goes to standard output.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::parse_options(args);
    if (parsed.error) {
        std::cerr << "zephyran: " << *parsed.error << "\n" << app::usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::usage();
        return 0;
    }
    if (parsed.options.check_levels) return app::check_levels(std::cout);
    if (parsed.options.headless)
        return app::run_headless(parsed.options, std::cin, std::cout, std::cerr);
    const app::Options& o = parsed.options;
    // Filled by position, so the order here must follow the fields of WindowOptions.
    desktop::WindowOptions window{o.data_dir, o.fresh,     o.no_ads, o.fullscreen,
                                  o.verbose,  o.memory_mb, o.seed};
    return desktop::run_window(window, std::cout, std::cerr);
}
