/*
 * Plays a coin's pickup effect and removes it; BusTrigger pays the money.
 */
#include "missions/AirBalloonMove.h"

#include "missions/spawn_effect.h"

void AirBalloonMove::ThrowCoin() {
    spawn_effect(scene(), coinCollected, object().position());
    scene().destroy(object(), 0.1);
}
