/*
 * Switches the waiting pupils on at start and tints the marker when asked; either reference may be
 * empty.
 */
#include "missions/nextPickPoint.h"

void nextPickPoint::start() {
    if (stundents) stundents->set_active(true);
}

void nextPickPoint::ChangeColor() {
    if (cubeRenderer) cubeRenderer->own_material().set_color("_TintColor", {0, 1, 0, 1});
}
