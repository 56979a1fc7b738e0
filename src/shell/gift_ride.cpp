#include "shell/gift_ride.h"

#include "shell/pref_keys.h"

namespace gift_ride {

namespace {
constexpr int kNoRide = -1;
}

bool is_on(const engine::PreferenceStore& prefs) {
    return prefs.has_key(keys::GiftRideFrom) && prefs.get_int(keys::GiftRideFrom) >= 0;
}

void begin(engine::PreferenceStore& prefs, int own_bus) {
    prefs.set_int(keys::GiftRideFrom, own_bus < 0 ? 0 : own_bus);
}

void end(engine::PreferenceStore& prefs) {
    if (!is_on(prefs)) return;
    prefs.transaction([&] {
        prefs.set_int(keys::Truck, prefs.get_int(keys::GiftRideFrom));
        prefs.set_int(keys::GiftRideFrom, kNoRide);
    });
}

}  // namespace gift_ride
