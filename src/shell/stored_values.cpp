/*
 * Turns raw stored numbers into playable ones on each read, without writing anything back. One
 * table of keys and counts drives both the index readers and the log lines, so the log reports the
 * same value the game uses.
 */
#include "shell/stored_values.h"

#include <algorithm>
#include <cmath>

#include "shell/pref_keys.h"

namespace stored_values {

namespace {

struct Index {
    std::string_view key;
    int count;
    const char* what;
};

// The readers below pick rows by position, so the order must stay bus, career level, parking
// level.
constexpr Index kIndices[] = {{keys::Truck, kBuses, "bus"},
                              {keys::Level, kCareerLevels, "career level"},
                              {keys::PLevel, kParkingLevels, "parking level"}};

int clamped(const engine::PreferenceStore& prefs, const Index& index) {
    // With 4 buses, a stored 7 reads as 3 and -2 as 0. A count below 1 would break std::clamp,
    // whose upper bound may not lie under the lower.
    return std::clamp(prefs.get_int(index.key), 0, index.count - 1);
}

}  // namespace

int bus(const engine::PreferenceStore& prefs) {
    return clamped(prefs, kIndices[0]);
}

int career_level(const engine::PreferenceStore& prefs) {
    return clamped(prefs, kIndices[1]);
}

int parking_level(const engine::PreferenceStore& prefs) {
    return clamped(prefs, kIndices[2]);
}

float volume(const engine::PreferenceStore& prefs, std::string_view key) {
    const float stored = prefs.get_float(key);
    // Tested before the clamp, which would let NaN through and turn positive infinity into full
    // volume.
    if (!std::isfinite(stored)) return 0.0f;
    return std::clamp(stored, 0.0f, 1.0f);
}

std::vector<std::string> corrections(const engine::PreferenceStore& prefs) {
    std::vector<std::string> lines;
    for (const Index& index : kIndices) {
        const int stored = prefs.get_int(index.key);
        const int used = clamped(prefs, index);
        if (stored != used)
            lines.push_back("stored " + std::string(index.key) + " " + std::to_string(stored) +
                            " is not a " + index.what + " (0 to " +
                            std::to_string(index.count - 1) + "): read as " + std::to_string(used));
    }
    for (std::string_view key : {keys::sound, keys::music}) {
        const float stored = prefs.get_float(key);
        const float used = volume(prefs, key);
        // NaN equals nothing, so it is reported too.
        if (!(stored == used))
            lines.push_back("stored " + std::string(key) + " " + std::to_string(stored) +
                            " is not a volume (0 to 1): using " + std::to_string(used));
    }
    return lines;
}

}  // namespace stored_values
