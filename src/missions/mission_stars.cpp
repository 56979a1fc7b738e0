#include "missions/mission_stars.h"

#include <algorithm>
#include <cmath>

namespace mission_stars {

Result rate(const Run& run) {
    Result r;
    if (run.time_limit > 0 && !(run.seconds_taken <= kTimeShare * run.time_limit))
        r.missed.push_back(Miss::Time);
    if (run.hits > kHitsAllowed) r.missed.push_back(Miss::Hits);
    if (run.carried_children && run.hard_ride) r.missed.push_back(Miss::Comfort);
    if (run.red_lights_run > 0) r.missed.push_back(Miss::RedLight);
    r.stars = std::max(kLeast, kMost - static_cast<int>(r.missed.size()));
    return r;
}

std::string minutes_text(float seconds) {
    const long whole =
        std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    const long s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::string reason(Miss miss, const Run& run) {
    switch (miss) {
        case Miss::Time:
            return "Took " + minutes_text(run.seconds_taken) + " of " +
                   minutes_text(run.time_limit);
        case Miss::Hits:
            return run.hits == 1 ? "1 hit" : std::to_string(run.hits) + " hits";
        case Miss::Comfort:
            return "Hard stop with children aboard";
        case Miss::RedLight:
            return run.red_lights_run == 1
                       ? "Ran a red light"
                       : "Ran " + std::to_string(run.red_lights_run) + " red lights";
    }
    return {};
}

std::string glyphs(int stars) {
    if (stars <= 0) return {};
    std::string out;
    for (int i = 0; i < kMost; ++i) out += i < stars ? "\u2605" : "\u2606";
    return out;
}

}  // namespace mission_stars
