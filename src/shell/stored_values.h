#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/preference_store.h"

// The stored values the game plays from, each as the game can play it: a bus or level index
// inside its list, a volume a number from 0 to 1. A store edited by hand can hold anything; every
// reader takes these values from here, so the bus driven, the bus its tow bar fits, the level
// played and the level Next goes on from all agree. The store itself is left as it is.
namespace stored_values {

inline constexpr int kBuses = 4;
inline constexpr int kCareerLevels = 20;
inline constexpr int kParkingLevels = 15;

int bus(const engine::PreferenceStore& prefs);            // "Truck"
int career_level(const engine::PreferenceStore& prefs);   // "Level"
int parking_level(const engine::PreferenceStore& prefs);  // "PLevel"
// "sound" or "music": a number outside 0 to 1 is taken to the nearer end, and one that is not a
// finite number (NaN, infinity) reads as 0, as a missing key does.
float volume(const engine::PreferenceStore& prefs, std::string_view key);

// One line for each stored value above that this view changes, for the developer log.
std::vector<std::string> corrections(const engine::PreferenceStore& prefs);

}  // namespace stored_values
