/*
 * Executes scripts in two phases. Loading matches each line to a command or condition, checks its
 * arguments and stores a step; running goes through the steps and advances the engine frame by
 * frame wherever one has to wait. A fault in the script is thus reported before any step has
 * acted. Commands call back into the runner to run frames, find objects and queue input, so they
 * all share its frame rate and quit handling.
 */
#include "app/runner.h"

#include <cmath>
#include <ostream>

#include "app/arguments.h"
#include "platform/core/background_work.h"

namespace automation {

namespace {
std::string join(const Args& tokens, std::size_t from, std::size_t count) {
    std::string s;
    // Stops at the end of the tokens, so callers may ask for more words than the line has.
    for (std::size_t i = from; i < from + count && i < tokens.size(); ++i) {
        if (!s.empty()) s += ' ';
        s += tokens[i].text;
    }
    return s;
}

// Command names may have up to three words, and the longest match wins. For `speed below 50` the
// three-word key is not found, then "speed below" is, and `used` becomes 2, leaving 50 as the
// argument. `used` is set only on a match.
template <class Map>
auto find_longest(const Map& map, const Args& tokens, std::size_t& used)
    -> decltype(&map.begin()->second) {
    for (std::size_t n = std::min<std::size_t>(3, tokens.size()); n > 0; --n) {
        bool all_words = true;
        // A quoted token is data and cannot be part of a name. Shorter prefixes that leave it out
        // are still tried.
        for (std::size_t i = 0; i < n; ++i) all_words = all_words && !tokens[i].quoted;
        if (!all_words) continue;
        auto it = map.find(join(tokens, 0, n));
        if (it != map.end()) {
            used = n;
            return &it->second;
        }
    }
    return nullptr;
}

// Failure reports may be written while no scene is running, so its index is asked for only after
// the test.
std::string describe_scene(engine::Engine& e) {
    return e.has_scene() ? std::to_string(e.scene().index()) : "none";
}
}  // namespace

const Action* CommandTable::find_action(const Args& tokens, std::size_t& used) const {
    return find_longest(actions_, tokens, used);
}
const Condition* CommandTable::find_condition(const Args& tokens, std::size_t& used) const {
    return find_longest(conditions_, tokens, used);
}

Runner::Runner(engine::Engine& engine, RunnerOptions options, std::ostream& out, std::ostream& err)
    : engine_(engine), options_(options), out_(out), err_(err) {
    // A rate of zero would turn every time limit from frames_for into zero frames.
    if (options_.fps <= 0) options_.fps = 60;
    register_core_commands(table_);
    register_service_commands(table_);
    register_game_commands(table_);
}

// Fills one step from a line and returns what is wrong with it, or nothing. The step gets either a
// condition or an action, and run_loaded tells them apart by which pointer is set.
std::optional<std::string> Runner::prepare(const Line& line, Step& step) const {
    // Only the address is kept, so the Script must stay alive and unchanged until the run is over.
    step.line = &line;
    Args tokens = line.tokens;
    std::size_t used = 0;
    const std::string& head = tokens.front().text;
    if (!tokens.front().quoted && (head == "expect" || head == "until")) {
        step.is_until = head == "until";
        tokens.erase(tokens.begin());
        // The timeout is cut off the end before the condition is matched, so it does not count as
        // an argument: `until near Bus 0 0 0 5 timeout 10` leaves the five that `near` needs. A
        // quoted "timeout" stays an argument.
        if (step.is_until && tokens.size() >= 2 && !tokens[tokens.size() - 2].quoted &&
            tokens[tokens.size() - 2].text == "timeout") {
            if (auto e = check_seconds(tokens.back(), true)) return "timeout: " + *e;
            step.timeout = number_of(tokens.back());
            tokens.resize(tokens.size() - 2);
        }
        if (tokens.empty()) return head + " needs a condition";
        step.condition = table_.find_condition(tokens, used);
        if (!step.condition) return "unknown condition \"" + tokens.front().text + "\"";
        step.args.assign(tokens.begin() + static_cast<long>(used), tokens.end());
        int n = static_cast<int>(step.args.size());
        // The count is checked before the validator runs, because validators index their arguments
        // without testing the size.
        if (n < step.condition->min_args || n > step.condition->max_args)
            return "wrong number of arguments for \"" + join(tokens, 0, used) + "\"";
        if (step.condition->validate) return step.condition->validate(step.args);
        return std::nullopt;
    }
    step.action = table_.find_action(tokens, used);
    if (!step.action) return "unknown command \"" + join(tokens, 0, 2) + "\"";
    step.args.assign(tokens.begin() + static_cast<long>(used), tokens.end());
    int n = static_cast<int>(step.args.size());
    if (n < step.action->min_args || n > step.action->max_args)
        return "wrong number of arguments for \"" + join(tokens, 0, used) + "\"";
    if (step.action->validate) return step.action->validate(step.args);
    return std::nullopt;
}

bool Runner::load(const Script& script) {
    // The lines split before a line that cannot be split are all earlier lines, so checking
    // them first reports the script's first bad line.
    steps_.assign(script.lines.size(), Step{});
    for (std::size_t i = 0; i < script.lines.size(); ++i) {
        // The first bad line ends the load, and the steps are cleared so that a later run cannot
        // execute part of a rejected script.
        if (auto err = prepare(script.lines[i], steps_[i])) {
            err_ << "line " << script.lines[i].number << ": " << *err << "\n";
            steps_.clear();
            return false;
        }
    }
    if (script.error) {
        err_ << "line " << script.error->line << ": " << script.error->message << "\n";
        steps_.clear();
        return false;
    }
    return true;
}

int Runner::run(const Script& script) {
    return load(script) ? run_loaded() : 2;
}

int Runner::run_loaded() {
    for (Step& step : steps_) {
        if (options_.verbose) out_ << "> " << step.line->source << "\n";
        if (step.condition) {
            // Checked once before any frame runs. `expect` stops at that, while `until` goes on
            // for at most its limit, so a condition that already holds costs no time.
            Check c = step.condition->check(*this, step.args);
            if (step.is_until) {
                const int limit = frames_for(step.timeout);
                for (int f = 0; !c.ok && f < limit; ++f) {
                    // If the game quits during the wait, the script ends with status 0 even though
                    // the condition was not met.
                    if (!run_frames(1)) return 0;
                    c = step.condition->check(*this, step.args);
                }
            }
            if (!c.ok) {
                err_ << "line " << step.line->number << ": " << step.line->source << "\n"
                     << "  expected: " << c.expected << "\n"
                     << "  found:    " << c.found << "\n"
                     << "  scene:    " << describe_scene(engine_) << "\n";
                return 1;
            }
            continue;
        }
        // Cleared so that a failure report cannot show the message of an earlier action.
        failure_.clear();
        Flow flow = step.action->run(*this, step.args);
        if (flow == Flow::Fail) {
            err_ << "line " << step.line->number << ": " << step.line->source << "\n  " << failure_
                 << "\n  scene:    " << describe_scene(engine_) << "\n";
            return 1;
        }
        // An action can return Continue although the game asked to quit while it ran, so both are
        // tested before the next step.
        if (flow == Flow::Quit || engine_.quit_requested()) return 0;
    }
    return 0;
}

// Returns false once the game has asked to quit. The request is tested before each frame and after
// the last, so a quit in the final frame is noticed and no frame runs after one.
bool Runner::run_frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (engine_.quit_requested()) return false;
        // Work on other threads counts as done by the next frame, so every run repeats exactly.
        engine_.background().wait_idle();
        engine_.frame(frame_seconds());
    }
    return !engine_.quit_requested();
}

int Runner::frames_for(double seconds) const {
    // Rounds to the nearest frame: at 60 frames per second 0.01 s is 0.6 and becomes 1, while
    // 0.005 s is 0.3 and becomes 0. An `until` with zero frames still gets its first check.
    return static_cast<int>(std::llround(seconds * options_.fps));
}

// A name with a slash is looked up as a path, any other must match exactly one object. The pointer
// is raw, so a caller that runs frames while holding it needs an engine::Ref.
engine::SceneObject* Runner::resolve(const std::string& name, std::string& error) const {
    if (!engine_.has_scene()) {
        error = "no scene is running";
        return nullptr;
    }
    engine::Scene& s = engine_.scene();
    if (name.find('/') != std::string::npos) {
        if (auto* o = s.find_path(name)) return o;
        error = "no object at path \"" + name + "\"";
        return nullptr;
    }
    // Several matches are an error instead of a pick of the first, so a script cannot act on the
    // wrong object unnoticed.
    auto all = s.find_all_named(name);
    if (all.size() == 1) return all.front();
    error = all.empty()
                ? "no object named \"" + name + "\""
                : std::to_string(all.size()) + " objects are named \"" + name + "\"; use a path";
    return nullptr;
}

void Runner::pointer(engine::PointerEvent::Type type, engine::Vec2 canvas_point) {
    // Scripts speak in canvas pixels and the input queue in screen pixels. The event is only
    // queued here, so the caller must run a frame for the game to see it.
    engine_.input().queue_pointer(type, engine_.screen().canvas_to_screen(canvas_point));
}

}  // namespace automation
