/*
 * Builds one store key per level and keeps its best star count, which can only rise through this
 * code.
 */
#include "shell/level_stars.h"

#include "shell/pref_keys.h"

namespace level_stars {

namespace {
constexpr int kMost = 3;
}

std::string key(bool parking, int level) {
    return std::string(parking ? keys::ParkingStars : keys::CareerStars) + std::to_string(level);
}

int best(const engine::PreferenceStore& prefs, bool parking, int level) {
    const int stored = prefs.get_int(key(parking, level));
    return stored >= 1 && stored <= kMost ? stored : 0;
}

bool keep(engine::PreferenceStore& prefs, bool parking, int level, int stars) {
    // With a best of 2, another 2 is refused and nothing is written, while 3 replaces it.
    if (level < 0 || stars < 1 || stars > kMost || stars <= best(prefs, parking, level))
        return false;
    prefs.set_int(key(parking, level), stars);
    return true;
}

}  // namespace level_stars
