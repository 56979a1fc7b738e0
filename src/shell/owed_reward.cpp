/*
 * Moves mission coins between two stored integers, the debt and the cash balance. Paying changes
 * both within one transaction, so the same coins are not left both paid and owed.
 */
#include "shell/owed_reward.h"

#include <algorithm>
#include <climits>

#include "shell/pref_keys.h"

namespace owed_reward {

namespace {

// Sums stop at the largest integer instead of wrapping round.
int add(int a, int b) {
    // Comparing against INT_MAX - b avoids overflow in the test itself, which holds only while b
    // is not negative.
    return a > INT_MAX - b ? INT_MAX : a + b;
}

int owed(const engine::PreferenceStore& prefs) {
    return std::max(prefs.get_int(keys::OwedReward), 0);
}

}  // namespace

void owe(engine::PreferenceStore& prefs, int amount) {
    prefs.set_int(keys::OwedReward, add(owed(prefs), amount));
}

void pay_at_win_panel(engine::PreferenceStore& prefs, int amount) {
    prefs.transaction([&] {
        prefs.set_int(keys::Cash, add(prefs.get_int(keys::Cash), amount));
        prefs.set_int(keys::OwedReward, std::max(owed(prefs) - amount, 0));
    });
}

int pay_what_is_owed(engine::PreferenceStore& prefs) {
    int paid = 0;
    prefs.transaction([&] {
        paid = owed(prefs);
        // Leaves only the lambda; paid stays 0 and neither key is written.
        if (paid == 0) return;
        prefs.set_int(keys::Cash, add(prefs.get_int(keys::Cash), paid));
        prefs.set_int(keys::OwedReward, 0);
    });
    return paid;
}

}  // namespace owed_reward
