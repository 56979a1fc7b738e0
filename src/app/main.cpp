// zephyran: the game. With --headless it runs without a window, driven by a script.
#include <iostream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"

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
    if (parsed.options.headless)
        return app::run_headless(parsed.options, std::cin, std::cout, std::cerr);
    std::cerr << "zephyran: this build has no window; run `zephyran --headless [SCRIPT]`\n";
    return 2;
}
