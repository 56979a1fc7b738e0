#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/core/engine.h"

namespace automation {

using Args = std::vector<Token>;

// What an `expect` (or `until`) condition found.
struct Check {
    bool ok = false;
    std::string expected;
    std::string found;
};

enum class Flow { Continue, Fail, Quit };

// A command: the words that name it ("print pref"), how many arguments follow, a parse-time
// check of those arguments, and what it does.
struct Action {
    int min_args = 0, max_args = 0;
    std::function<std::optional<std::string>(const Args&)> validate;
    std::function<Flow(class Runner&, const Args&)> run;
};
// A condition, used after `expect` and `until` ("scene 1", "active NAME").
struct Condition {
    int min_args = 0, max_args = 0;
    std::function<std::optional<std::string>(const Args&)> validate;
    std::function<Check(class Runner&, const Args&)> check;
};

class CommandTable {
  public:
    void action(const std::string& words, Action a) { actions_[words] = std::move(a); }
    void condition(const std::string& words, Condition c) { conditions_[words] = std::move(c); }
    // Matches the longest command name at the start of `tokens`; sets `used` to its word count.
    const Action* find_action(const Args& tokens, std::size_t& used) const;
    const Condition* find_condition(const Args& tokens, std::size_t& used) const;

  private:
    std::map<std::string, Action> actions_;
    std::map<std::string, Condition> conditions_;
};

// Each group of commands registers itself here (see commands_*.cpp).
void register_core_commands(CommandTable& table);
void register_service_commands(CommandTable& table);
void register_game_commands(CommandTable& table);
void register_puzzle_commands(CommandTable& table);
void register_drive_commands(CommandTable& table);
void register_vehicle_commands(CommandTable& table);
void register_autoplay_commands(CommandTable& table);

struct RunnerOptions {
    int fps = 60;
    bool verbose = false;
};

class Runner {
  public:
    Runner(engine::Engine& engine, RunnerOptions options, std::ostream& out, std::ostream& err);

    // Checks every line of a script; false (after reporting the first bad line) when some line
    // cannot be parsed. The script must outlive the run.
    bool load(const Script& script);
    // Runs the loaded script to its end, its first failed expect, or the game's quit. Exit
    // status: 0, or 1 for a failed expect.
    int run_loaded();
    // Both: 2 for a script that cannot be parsed.
    int run(const Script& script);

    // For commands.
    engine::Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }
    double frame_seconds() const { return 1.0 / options_.fps; }
    int fps() const { return options_.fps; }
    // Runs frames; false once the game has quit.
    bool run_frames(int count);
    int frames_for(double seconds) const;
    // A bare name (unique in the scene) or a path from a root object.
    engine::SceneObject* resolve(const std::string& name, std::string& error) const;
    // Why the last action failed (printed with the line number).
    void set_failure(std::string message) { failure_ = std::move(message); }
    // Pointer in screen pixels, with the given number of frames between steps.
    void pointer(engine::PointerEvent::Type type, engine::Vec2 canvas_point);
    std::size_t& ad_cursor() { return ad_cursor_; }

    const CommandTable& table() const { return table_; }
    Check evaluate(const Condition& c, const Args& args) { return c.check(*this, args); }

  private:
    struct Step {
        const Line* line = nullptr;
        const Action* action = nullptr;
        const Condition* condition = nullptr;
        Args args;
        bool is_until = false;
        double timeout = 60;
    };
    std::optional<std::string> prepare(const Line& line, Step& step) const;

    engine::Engine& engine_;
    RunnerOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    CommandTable table_;
    std::vector<Step> steps_;
    std::string failure_;
    std::size_t ad_cursor_ = 0;
};

}  // namespace automation
