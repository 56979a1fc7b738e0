/*
 * Swaps two scene objects on one timer, skipping either if unset.
 */
#include "shell/audiomanagermain.h"

void audiomanagermain::start() {
    invoke(&audiomanagermain::loopOn, 6.0);
}

void audiomanagermain::loopOn() {
    if (start_object) start_object->set_active(false);
    if (loop) loop->set_active(true);
}
