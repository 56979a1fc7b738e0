/*
 * Copies the target's position every frame but not its rotation; without a target the object stays
 * put.
 */
#include "missions/cubeposition.h"

void cubeposition::update() {
    if (pos) object().set_position(pos->position());
}
