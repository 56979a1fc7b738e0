#pragma once

#include <climits>

#include "platform/store/preference_store.h"
#include "shell/pref_keys.h"

namespace missions {

// Pays `amount` (0 or more) coins into the stored balance. An edited or long-played store may
// hold a balance near the top of the integers: the balance then stops at the largest one instead
// of wrapping round into debt.
inline void pay_coins(engine::PreferenceStore& prefs, int amount) {
    const int cash = prefs.get_int(keys::Cash);
    prefs.set_int(keys::Cash, cash > INT_MAX - amount ? INT_MAX : cash + amount);
}

}  // namespace missions
