/*
 * Turns the command line into Options in one pass from left to right, stopping at the first
 * mistake with a message in `error`. Numeric values go through one strict reader that rejects
 * anything but digits within a limit, and each option then applies its own lower bound. Nothing is
 * opened or started here, so the caller decides what to do with `help`, `check_levels` or an
 * error.
 */
#include "app/options.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "app/arguments.h"

namespace app {

namespace {

// Memory sizes of `--memory-mb`: up to a terabyte.
constexpr std::uint64_t kMaxMemoryMb = 1024 * 1024;

// A whole number written in digits only, from 0 to `max` ("1e20", "-3", "2.0" are not).
std::optional<std::uint64_t> whole(const std::optional<std::string>& text, std::uint64_t max) {
    // An absent value arrives as nullopt, so the callers need only one test for missing and
    // malformed numbers.
    if (!text || text->empty()) return std::nullopt;
    std::uint64_t v = 0;
    // For an unsigned type from_chars accepts no sign and skips no leading blanks, so "-3" and "
    // 3" fail at their first character.
    auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // Parsing stops at the first character that is not a digit, so "60x" yields 60 with ptr short
    // of the end and is refused. A number too large for 64 bits is reported through ec, not
    // wrapped round.
    if (ec != std::errc() || ptr != text->data() + text->size() || v > max) return std::nullopt;
    return v;
}

}  // namespace

// The limits are spelled out as text and do not follow the constants: 1048576 is kMaxMemoryMb,
// 1024 * 1024, written by hand. A changed limit or default has to be changed here too.
const char* usage() {
    return "usage: zephyran [--fullscreen] [--no-ads] [--data-dir DIR] [--fresh]\n"
           "       zephyran --headless [options] [SCRIPT]\n"
           "       zephyran --check-levels\n"
           "\n"
           "Without --headless the game opens in a window. With --headless it runs with no window\n"
           "and executes SCRIPT (or standard input), one command per line.\n"
           "\n"
           "  --data-dir DIR   where saved progress lives (default $XDG_DATA_HOME/zephyran,\n"
           "                   or ~/.local/share/zephyran; ZEPHYRAN_DATA_DIR also sets it)\n"
           "  --fresh          start with empty saved progress, as a new install\n"
           "  --memory-mb N    the device's memory size in MB, 1 to 1048576 (default: this\n"
           "                   machine's)\n"
           "  --fps N          headless frames per second of real time, 1 to 1000 (default 60)\n"
           "  --seed N         seed for every random choice, 0 to 18446744073709551615\n"
           "                   (default fixed)\n"
           "  --ads MODE       headless ads: auto (default), manual (rewards wait for `reward`),\n"
           "                   none (no ad is ever available)\n"
           "  --no-ads         window: house ads off (rewarded videos then give nothing)\n"
           "  --fullscreen     window: start in full screen (F11 toggles)\n"
           "  --verbose        echo each command and the developer log as it runs\n"
           "  --stop-after-commits N  headless: the process kills itself (SIGKILL) right after\n"
           "                   the Nth commit of saved progress, 1 to 4294967295, as a power\n"
           "                   cut would; for tests of what survives\n"
           "  --check-levels   read and check every level of the game, print a line per\n"
           "                   fault, exit 1 when there is any\n"
           "  --help           this text\n"
           "\n"
           "Script numbers are written without quotes and checked when the script is read:\n"
           "seconds (wait, drag, hold, timeout) 0 to 86400, a timeout more than 0; frames 0 to\n"
           "5184000; tap and drag points 0 to 100000 canvas pixels; scene indices 0 to 4; slide\n"
           "blocks 0 to 17 and rows or columns 0 to 5; button arguments and int preferences\n"
           "32-bit integers; float preferences within a float's range; compared values: time\n"
           "scale, volume and distances 0 to 1e9, positions -1e9 to 1e9. Keywords (down, up, true, "
           "false, int, float, string and the\n"
           "orientation names) and key names (a to z, 0 to 9, up, down, left, right, space,\n"
           "escape, return, backspace, tab, shift) are written without quotes too.\n"
           "\n"
           "Playing a mission: `autoplay [timeout S]` plays it to its result panel with the\n"
           "autopilot; `autoplay keys [timeout S]` with only a keyboard player's arrow keys and\n"
           "clicks on the buttons shown. Both fail, naming the level, the time and the step, at a\n"
           "frame where the player could act and the screen shows neither the direction arrow\n"
           "nor a panel's button. The full command list is in the script language's reference.\n"
           "\n"
           "Exit status: 0 success, 1 a failed expect, 2 a script or command line that cannot\n"
           "be parsed (or, without --headless, no display).\n";
}

// An option given twice keeps its last value: `--fps 30 --fps 50` gives 50. `--help` does not end
// the pass, so a mistake after it is still reported.
ParsedOptions parse_options(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    // Returns a copy of the result with the message set, so each error path is a single return.
    // The options read so far stay in it.
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves the loop's index past it, so that it is not read again
        // as an option. It is taken whatever it looks like: `--data-dir --fresh` names a directory
        // called --fresh.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--fresh")
            o.fresh = true;
        else if (a == "--check-levels")
            o.check_levels = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--no-ads")
            o.no_ads = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--data-dir") {
            auto v = value();
            // An empty directory name, as a shell passes for an unset variable in quotes, is
            // refused like a missing one.
            if (!v || v->empty()) return fail("--data-dir needs a directory");
            o.data_dir = *v;
        } else if (a == "--memory-mb" || a == "--fps") {
            // The two options differ only in their upper limit and target field. Both limits fit
            // an int, so the cast below loses nothing.
            const bool fps = a == "--fps";
            const std::uint64_t max = fps ? automation::kMaxFps : kMaxMemoryMb;
            auto n = whole(value(), max);
            // The reader accepts 0, so options that start at 1 must exclude it themselves.
            if (!n || *n == 0)
                return fail(a + " needs a whole number from 1 to " + std::to_string(max));
            (fps ? o.fps : o.memory_mb.emplace()) = static_cast<int>(*n);
        } else if (a == "--stop-after-commits") {
            auto n = whole(value(), std::numeric_limits<std::uint32_t>::max());
            // Zero is refused because the observer counts down before it compares: starting from 0
            // it would wrap and never stop at the expected commit.
            if (!n || *n == 0)
                return fail("--stop-after-commits needs a whole number from 1 to 4294967295");
            o.stop_after_commits = *n;
        } else if (a == "--seed") {
            // Any 64-bit value is a valid seed, 0 included, so only a failed parse is an error.
            auto n = whole(value(), std::numeric_limits<std::uint64_t>::max());
            if (!n) return fail("--seed needs a whole number from 0 to 18446744073709551615");
            o.seed = *n;
        } else if (a == "--ads") {
            auto v = value();
            // Comparing an empty optional with a text is false, so a missing mode falls through to
            // the error at the end of the chain.
            if (v == "auto")
                o.ads = engine::AdsMode::Auto;
            else if (v == "manual")
                o.ads = engine::AdsMode::Manual;
            else if (v == "none")
                o.ads = engine::AdsMode::None;
            else
                return fail("--ads needs auto, manual or none");
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            // A lone "-" is let through as the script, which run_headless takes to mean standard
            // input.
            return fail("unknown option " + a);
        } else {
            // An argument that is no option is the script. A second one is an error, not a
            // replacement, so a stray word does not silently change what runs.
            if (o.script) return fail("only one script can be given");
            o.script = a;
        }
    }
    return parsed;
}

}  // namespace app
