/*
 * Multiplying on the right turns the object about its own tilted axis.
 */
#include "missions/rotateFan.h"

#include "platform/core/scene_object.h"

void rotateFan::update() {
    object().set_local_rotation(object().local_rotation() *
                                engine::Quat::axis_angle({0, 1, 0}, speed));
}
