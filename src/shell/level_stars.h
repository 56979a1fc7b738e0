#pragma once

#include <string>

#include "platform/store/preference_store.h"

// The best win of each career and parking level, in stars, as it is kept between runs.
namespace level_stars {

// The key of a level's best ("CareerStars3", "ParkingStars0").
std::string key(bool parking, int level);
// The stars the level was best won with: 0 for a level never won, and for a stored value that no
// win could have left (outside 1 to 3), which the next win then replaces.
int best(const engine::PreferenceStore& prefs, bool parking, int level);
// Keeps `stars` as the level's best when it is better than the best so far; true when it was.
bool keep(engine::PreferenceStore& prefs, bool parking, int level, int stars);

}  // namespace level_stars
