#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/services.h"

namespace app {

// The command line of `zephyran`.
struct Options {
    bool headless = false;
    bool help = false;
    bool check_levels = false;  // read and check every level file, then exit
    std::optional<std::filesystem::path> data_dir;
    bool fresh = false;
    std::optional<int> memory_mb;
    int fps = 60;
    std::uint64_t seed = 20261223;
    engine::AdsMode ads = engine::AdsMode::Auto;
    bool verbose = false;
    // Headless: the process kills itself right after this many commits of the store, as a power
    // cut or a killed app would (for tests of what a half-done save leaves).
    std::optional<std::uint64_t> stop_after_commits;
    bool no_ads = false;      // desktop: house ads off
    bool fullscreen = false;  // desktop
    std::optional<std::filesystem::path> script;
};

struct ParsedOptions {
    Options options;
    std::optional<std::string> error;  // what is wrong with the command line
};

ParsedOptions parse_options(const std::vector<std::string>& args);
const char* usage();

}  // namespace app
