#include "shell/gift_ride.h"

#include <optional>

#include "shell/pref_keys.h"

namespace gift_ride {

namespace {

constexpr int kNoRide = -1;

// The bus the ride began from. Only a whole number of 0 or more is one: a value of another kind
// (an edited or damaged store reads as 0) would hand the player bus 0 in place of their own.
std::optional<int> ride_from(const engine::PreferenceStore& prefs) {
    const std::optional<engine::StoredValue> v = prefs.lookup(keys::GiftRideFrom);
    if (!v || v->type != engine::StoredValue::Type::Int || v->int_value < 0) return std::nullopt;
    return v->int_value;
}

}  // namespace

bool is_on(const engine::PreferenceStore& prefs) {
    return ride_from(prefs).has_value();
}

void begin(engine::PreferenceStore& prefs, int own_bus) {
    prefs.set_int(keys::GiftRideFrom, own_bus < 0 ? 0 : own_bus);
}

void end(engine::PreferenceStore& prefs) {
    const std::optional<int> own_bus = ride_from(prefs);
    if (!own_bus) return;
    prefs.transaction([&] {
        prefs.set_int(keys::Truck, *own_bus);
        prefs.set_int(keys::GiftRideFrom, kNoRide);
    });
}

}  // namespace gift_ride
