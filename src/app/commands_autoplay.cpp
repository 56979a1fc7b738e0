// The autoplayer: plays the running mission to its result panel as a player would.
#include <sstream>

#include "app/arguments.h"
#include "app/runner.h"
#include "content/autoplay.h"

namespace automation {

namespace {

constexpr double kDefaultTimeout = 600;

ArgError check_timeout(const Args& a) {
    if (a.empty()) return std::nullopt;
    if (a.size() != 2 || a[0].quoted || a[0].text != "timeout")
        return "autoplay takes only timeout S";
    return check_seconds(a[1], true);
}

Flow autoplay(Runner& r, const Args& a) {
    const double timeout = a.size() == 2 ? number_of(a[1]) : kDefaultTimeout;
    const int limit = r.frames_for(timeout);
    content::AutoPlayer player(r.engine());
    for (int f = 0;; ++f) {
        switch (player.step()) {
            case content::AutoPlayer::State::Finished:
                return Flow::Continue;
            case content::AutoPlayer::State::NoMission:
                r.set_failure("no mission is running to play");
                return Flow::Fail;
            case content::AutoPlayer::State::Paused:
                r.set_failure("the game is paused (the pause panel is up): resume it first");
                return Flow::Fail;
            case content::AutoPlayer::State::Playing:
                break;
        }
        if (f >= limit) {
            std::ostringstream s;
            s << "no result panel after " << timeout << " s (last: " << player.doing() << ")";
            r.set_failure(s.str());
            return Flow::Fail;
        }
        if (!r.run_frames(1)) return Flow::Quit;
    }
}

}  // namespace

void register_autoplay_commands(CommandTable& t) {
    t.action("autoplay", {0, 2, check_timeout, autoplay});
}

}  // namespace automation
