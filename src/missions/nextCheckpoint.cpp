/*
 * Hides the marker by disabling its renderer, which leaves the marker's object itself active.
 */
#include "missions/nextCheckpoint.h"

void nextCheckpoint::ChangeColor() {
    if (cubeRenderer) cubeRenderer->set_enabled(false);
}
