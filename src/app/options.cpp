#include "app/options.h"

#include "app/script.h"

namespace app {

const char* usage() {
    return "usage: zephyran [--fullscreen] [--no-ads] [--data-dir DIR] [--fresh]\n"
           "       zephyran --headless [options] [SCRIPT]\n"
           "\n"
           "Without --headless the game opens in a window. With --headless it runs with no window\n"
           "and executes SCRIPT (or standard input), one command per line.\n"
           "\n"
           "  --data-dir DIR   where saved progress lives (default $XDG_DATA_HOME/zephyran,\n"
           "                   or ~/.local/share/zephyran; ZEPHYRAN_DATA_DIR also sets it)\n"
           "  --fresh          start with empty saved progress, as a new install\n"
           "  --memory-mb N    the device's memory size in MB (default: this machine's)\n"
           "  --fps N          headless frames per second of real time (default 60)\n"
           "  --seed N         seed for every random choice (default fixed)\n"
           "  --ads MODE       headless ads: auto (default), manual (rewards wait for `reward`),\n"
           "                   none (no ad is ever available)\n"
           "  --no-ads         window: house ads off (rewarded videos then give nothing)\n"
           "  --fullscreen     window: start in full screen (F11 toggles)\n"
           "  --verbose        echo each command and the developer log as it runs\n"
           "  --help           this text\n"
           "\n"
           "Exit status: 0 success, 1 a failed expect, 2 a script or command line that cannot\n"
           "be parsed (or, without --headless, no display).\n";
}

ParsedOptions parse_options(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--no-ads")
            o.no_ads = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--data-dir") {
            auto v = value();
            if (!v || v->empty()) return fail("--data-dir needs a directory");
            o.data_dir = *v;
        } else if (a == "--memory-mb" || a == "--fps") {
            auto v = value();
            auto n = v ? automation::parse_int(*v) : std::nullopt;
            if (!n || *n <= 0) return fail(a + " needs a positive whole number");
            (a == "--fps" ? o.fps : o.memory_mb.emplace()) = *n;
        } else if (a == "--seed") {
            auto v = value();
            auto n = v ? automation::parse_number(*v) : std::nullopt;
            if (!n || *n < 0 || *n != static_cast<double>(static_cast<std::uint64_t>(*n)))
                return fail("--seed needs a whole number, 0 or more");
            o.seed = static_cast<std::uint64_t>(*n);
        } else if (a == "--ads") {
            auto v = value();
            if (v == "auto")
                o.ads = engine::AdsMode::Auto;
            else if (v == "manual")
                o.ads = engine::AdsMode::Manual;
            else if (v == "none")
                o.ads = engine::AdsMode::None;
            else
                return fail("--ads needs auto, manual or none");
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return fail("unknown option " + a);
        } else {
            if (o.script) return fail("only one script can be given");
            o.script = a;
        }
    }
    return parsed;
}

}  // namespace app
