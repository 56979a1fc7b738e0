/*
 * Sets the shared low-memory flag before scheduling the main menu load, so later scenes already
 * find it set.
 */
#include "shell/preload.h"

#include "platform/core/engine.h"
#include "shell/scene_index.h"
#include "shell/shell_state.h"

bool& preload::lowdevice = shell_state::lowdevice;

void preload::start() {
    if (engine().device().memory_mb() < 2048) lowdevice = true;
    invoke(&preload::waitforlaoding, 3.0);
}

void preload::waitforlaoding() {
    engine().load_scene_background(scene_index::MainMenu);
}
