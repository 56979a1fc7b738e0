/*
 * Scales the turn by frame time, so frame rate doesn't alter it.
 */
#include "shell/Loadingrotate.h"

#include "platform/core/engine.h"

void Loadingrotate::update() {
    rotationEuler.z += speed * static_cast<float>(engine().clock().delta_time);
    object().set_euler(rotationEuler);
}
