/*
 * Activates the trolley at the given index; others keep their state.
 */
#include "missions/TrolleyActivator.h"

void TrolleyActivator::ActivateTrolley(int a) {
    if (a >= 0 && static_cast<std::size_t>(a) < Trolleys.size())
        set_active(Trolleys[static_cast<std::size_t>(a)], true);
}
