/*
 * Shortens the camera's view once, at start, below 1560 MB.
 */
#include "missions/SecondaryCamera.h"

#include "platform/core/engine.h"

void SecondaryCamera::start() {
    if (camera && engine().device().memory_mb() < kSmallMemoryMb) camera->far_clip = kShortRange;
}
