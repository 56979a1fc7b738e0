// The autoplayer: plays the running mission to its result panel as a player would, and fails at
// the first frame where a player would not know what to do next.
#include <sstream>

#include "app/arguments.h"
#include "app/runner.h"
#include "content/autoplay.h"
#include "content/way_shown.h"

namespace automation {

namespace {

constexpr double kDefaultTimeout = 600;
// A way shown a frame late (the frame a checkpoint is driven through, before the arrow turns to
// the next) is not lost: a player is lost when the screen shows no way for this long.
constexpr double kLostAfter = 0.25;

// [keys] [timeout S]
ArgError check_autoplay(const Args& a) {
    std::size_t at = 0;
    if (at < a.size() && !a[at].quoted && a[at].text == "keys") ++at;
    if (at == a.size()) return std::nullopt;
    if (a.size() - at != 2 || a[at].quoted || a[at].text != "timeout")
        return "autoplay takes only keys and timeout S";
    return check_seconds(a[at + 1], true);
}

Flow autoplay(Runner& r, const Args& a) {
    const bool keys = !a.empty() && !a[0].quoted && a[0].text == "keys";
    const double timeout = a.size() >= 2 ? number_of(a[a.size() - 1]) : kDefaultTimeout;
    const int limit = r.frames_for(timeout);
    content::AutoPlayer player(
        r.engine(), keys ? content::AutoPlayer::Hands::Keys : content::AutoPlayer::Hands::Pilot);
    const int lost_limit = r.frames_for(kLostAfter);
    int lost_frames = 0;
    for (int f = 0;; ++f) {
        switch (player.step()) {
            case content::AutoPlayer::State::Finished:
                player.hand_back();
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
            s << "no result panel after " << timeout << " s ("
              << content::where_in_mission(r.engine()) << "; last: " << player.doing() << ")";
            r.set_failure(s.str());
            player.hand_back();
            return Flow::Fail;
        }
        if (!r.run_frames(1)) return Flow::Quit;
        auto lost = content::way_not_shown(r.engine());
        lost_frames = lost ? lost_frames + 1 : 0;
        if (lost && lost_frames > lost_limit) {
            r.set_failure("lost: " + *lost + " (" + content::where_in_mission(r.engine()) +
                          "; doing: " + player.doing() + ")");
            player.hand_back();
            return Flow::Fail;
        }
    }
}

}  // namespace

void register_autoplay_commands(CommandTable& t) {
    t.action("autoplay", {0, 3, check_autoplay, autoplay});
}

}  // namespace automation
