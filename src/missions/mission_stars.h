#pragma once

#include <string>
#include <vector>

// The stars a won career or parking mission earns: three for a run that was quick, clean, gentle
// with the children and kept to the lights, one less for each of those it missed, and never fewer
// than one for a win. A lost mission earns none.
namespace mission_stars {

// What the finished run did, as the mission measured it.
struct Run {
    float seconds_taken = 0;  // from the start of driving to the completion
    float time_limit = 0;     // the level's limit; 0 or less: the level has none to beat
    int hits = 0;             // knocks counted as hits (one in any half second)
    // Children rode in the bus at some moment while it could move, and whether the ride was hard
    // for them (see ride_comfort.h).
    bool carried_children = false;
    bool hard_ride = false;
    int red_lights_run = 0;  // 0 where the level has no traffic lights
};

// Why a star was missed, in the order the result panel lists them.
enum class Miss { Time, Hits, Comfort, RedLight };

struct Result {
    int stars = 0;             // 1 to 3
    std::vector<Miss> missed;  // each reason that cost a star, in the order above
};

// A star for time: the run took at most this share of the level's limit.
inline constexpr float kTimeShare = 0.75f;
// A star for hits: at most this many.
inline constexpr int kHitsAllowed = 0;
inline constexpr int kMost = 3;
inline constexpr int kLeast = 1;

Result rate(const Run& run);

// The result panel's line for a missed star: "Took 3:10 of 4:00", "2 hits", "Hard stop with
// children aboard", "Ran a red light".
std::string reason(Miss miss, const Run& run);

// The stars as the result panel and the level buttons draw them: filled, then hollow, `kMost`
// in all ("★★☆"); nothing for 0 (a level never won).
std::string glyphs(int stars);

// "3:10": whole minutes and two-digit seconds (seconds rounded down, never below 0).
std::string minutes_text(float seconds);

}  // namespace mission_stars
