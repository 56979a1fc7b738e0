/*
 * Drives a full-screen image through timed calls, skipping any reference that is not set.
 */
#include "shell/fadeinout.h"

void fadeinout::start() {
    object_open();
}

void fadeinout::object_open() {
    if (Image_object) Image_object->set_active(true);
    // The fade starts at 3 s and lasts 1 s, so the image is fully transparent when it is hidden at
    // 4 s.
    invoke(&fadeinout::Fade_out, 3.0);
    invoke(&fadeinout::offObject, 4.0);
}

void fadeinout::object_open_BuyBus() {
    if (Image_object) Image_object->set_active(true);
    invoke(&fadeinout::Fade_out, 2.0);
    invoke(&fadeinout::offObject, 2.0);
}

void fadeinout::Fade_out() {
    if (!ImageFade) return;
    ImageFade->set_alpha(1);
    ImageFade->fade_alpha(0, 1.0f);
}

void fadeinout::fade_in() {
    if (!ImageFade) return;
    ImageFade->set_alpha(0);
    ImageFade->fade_alpha(1, 2.0f);
}

void fadeinout::offObject() {
    if (Image_object) Image_object->set_active(false);
}

void fadeinout::object_close() {
    offObject();
}
