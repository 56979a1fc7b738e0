/*
 * Plays the meeting with the principal as a chain of steps over shared scene objects. The trigger
 * asks for a fade and, a second later, DisableObjects sets the stage; takecash swaps the typing
 * object for the button, and enableBusPoint pays and hands the view back. The mission's success is
 * reported apart from the payment, by finish.
 */
#include "missions/Principal.h"

#include "missions/GameManager.h"
#include "missions/coins.h"
#include "missions/errand_entry.h"
#include "platform/core/engine.h"
#include "shell/fadeinout.h"

void Principal::on_trigger_enter(engine::Collider& other) {
    if (!is_walking_player(other)) return;
    if (gamemanager && gamemanager->fadeinout) gamemanager->fadeinout->object_open_BuyBus();
    set_active(Circle, false);
    invoke(&Principal::DisableObjects, 1);
}

void Principal::show_images(bool shown) {
    // Switches off just the image components, so their objects stay active.
    for (auto& image : disableimage)
        if (image) image->set_enabled(shown);
}

void Principal::DisableObjects() {
    if (character) move_to(*character, CharacterP);
    if (StartAnimation) StartAnimation->set_enabled(true);
    set_active(Camera, true);
    set_active(Cinematic, true);
    set_all_active(ObjectsDisbale, false);
    show_images(false);
    set_active(typing, true);
}

void Principal::takecash() {
    set_active(TakeButton, true);
    set_active(typing, false);
}

void Principal::enableBusPoint() {
    if (StartAnimation) StartAnimation->set_trigger("change");
    set_active(Bus_arrow, true);
    set_active(Bus_Point, true);
    set_active(Character_arrow, false);
    missions::pay_coins(engine().prefs(), kReward);
    set_active(Cinematic, false);
    set_active(TakeButton, false);
    set_active(cashimage, false);
    show_images(true);
    // ObjectsDisbale is not switched back on here: whatever must return after the scene has to be
    // in EnableObjects too.
    set_all_active(EnableObjects, true);
    set_active(Camera, false);
}

void Principal::finish() {
    if (gamemanager) gamemanager->PreComplete("Level completed successfully");
}
