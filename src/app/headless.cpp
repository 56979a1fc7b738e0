/*
 * Reads the whole script, builds an engine on the preference store with headless services, and
 * lets a Runner drive it. The order matters: the commit observer is set before the store moves
 * into the engine, the seed before content is installed, and the script is checked before the game
 * starts. Status 2 means that the script was unreadable or invalid; otherwise the run decides.
 */
#include "app/headless.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/runner.h"
#include "content/scene_table.h"
#include "platform/store/open_preference_store.h"

namespace app {

int run_headless(const Options& options, std::istream& script_input, std::ostream& out,
                 std::ostream& err) {
    std::string text;
    if (options.script && options.script->string() != "-") {
        std::ifstream file(*options.script, std::ios::binary);
        if (!file) {
            err << "cannot read the script " << options.script->string() << "\n";
            return 2;
        }
        text.assign(std::istreambuf_iterator<char>(file), {});
    } else {
        text.assign(std::istreambuf_iterator<char>(script_input), {});
    }
    // Must outlive the runner, whose steps point at these lines.
    automation::Script script = automation::split_script(text);

    engine::StoreOptions store_options;
    store_options.data_dir = options.data_dir;
    store_options.fresh = options.fresh;
    auto store = engine::open_preference_store(store_options, err);
    if (options.stop_after_commits) {
        // The count lives in the lambda, which is why it is mutable: with 1 the first commit ends
        // the process. SIGKILL cannot be caught, so no destructor or buffered write runs
        // afterwards.
        store->set_commit_observer([left = *options.stop_after_commits]() mutable {
            if (--left == 0) std::raise(SIGKILL);
        });
    }
    int memory = options.memory_mb ? *options.memory_mb : engine::system_memory_mb();
    engine::Engine game(std::move(store), engine::headless_services(options.ads, memory));
    game.random().seed(options.seed);
    content::install(game);
    if (options.verbose) {
        game.log().echo = [&out](const std::string& line) { out << line << "\n"; };
        game.on_scene_loaded = [&out](int index) { out << "scene " << index << "\n"; };
    }
    automation::Runner runner(game, {options.fps, options.verbose}, out, err);
    if (!runner.load(script)) return 2;  // reported before anything starts
    game.start(0);
    return runner.run_loaded();
}

}  // namespace app
