#pragma once

#include "platform/store/preference_store.h"

// A mission's completion reward is owed from the moment its next level opens (in the same
// transaction) until the win panel pays it five seconds later. A game stopped in between, or a
// player who leaves before the panel, is paid at the next start instead: an open level always
// comes with its coins.
namespace owed_reward {

// At pre-completion, inside the transaction that opens the next level.
void owe(engine::PreferenceStore& prefs, int amount);

// At the win panel: pays `amount` and clears as much of what is owed, in one transaction.
void pay_at_win_panel(engine::PreferenceStore& prefs, int amount);

// At a start: pays whatever is still owed and clears it, in one transaction. Gives the amount
// paid (0 when nothing was owed).
int pay_what_is_owed(engine::PreferenceStore& prefs);

}  // namespace owed_reward
