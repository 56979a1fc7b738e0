/*
 * Each call spawns the effect at the object's position at that moment.
 */
#include "missions/ExtraEffect.h"

#include "missions/spawn_effect.h"

void ExtraEffect::ShowEffect() {
    spawn_effect(scene(), effect, object().position());
}
