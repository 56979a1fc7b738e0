#pragma once

#include "platform/store/preference_store.h"

// The one-time bus gift is a free ride: "Truck" names the gift bus for the run of the gift level
// (and its restarts), and the bus the player had chosen comes back afterwards, at the menu or at
// the start of any other level, so the garage never opens on a bus the player does not own.
namespace gift_ride {

// Whether a ride is on (a bus chosen before it is kept).
bool is_on(const engine::PreferenceStore& prefs);

// Remembers `own_bus` for the end of the ride; inside the gift's transaction.
void begin(engine::PreferenceStore& prefs, int own_bus);

// Gives the player's own bus back ("Truck") and ends the ride, in one transaction. Nothing when no
// ride is on.
void end(engine::PreferenceStore& prefs);

}  // namespace gift_ride
