/*
 * Plays the visit to the bus shop, from the walking player's entry to the mission's end. The
 * trigger asks for a fade, and DisableObjects sets the stage a second later; EnableButton swaps
 * the text for the button, and buyButton stores the purchase, turns the view to the bus and
 * schedules finish.
 */
#include "missions/ShopKeeper.h"

#include "missions/GameManager.h"
#include "missions/errand_entry.h"
#include "platform/core/engine.h"
#include "shell/fadeinout.h"
#include "shell/pref_keys.h"

void ShopKeeper::on_trigger_enter(engine::Collider& other) {
    if (!is_walking_player(other)) return;
    // Without a gamemanager the scene still plays, but with no fade, and finish then reports
    // nothing.
    if (gamemanager && gamemanager->fadeinout) gamemanager->fadeinout->object_open_BuyBus();
    set_active(Circle, false);
    invoke(&ShopKeeper::DisableObjects, 1);
}

void ShopKeeper::DisableObjects() {
    if (character) move_to(*character, CharacterP);
    if (StartAnimation) StartAnimation->set_enabled(true);
    set_active(Camera, true);
    set_active(Cinematic, true);
    set_all_active(ObjectsDisbale, false);
    set_active(Bus, true);
    set_active(text, true);
}

void ShopKeeper::EnableButton() {
    set_active(Button, true);
    set_active(text, false);
}

void ShopKeeper::buyButton() {
    auto& prefs = engine().prefs();
    // The price and the bus it buys are kept together or not at all, whenever the game stops.
    prefs.transaction([&] {
        const int cash = prefs.get_int(keys::Cash);
        if (cash > kPrice) prefs.set_int(keys::Cash, cash - kPrice);
        prefs.set_int(keys::Buybus, 1);
        // Bus indexes count from 0, so 1 selects the second bus.
        prefs.set_int(keys::Truck, kBusOnSale);
    });
    set_active(BusCamera, true);
    set_active(Camera, false);
    set_active(Button, false);
    // Three seconds leave BusCamera's view up before the mission is reported complete.
    invoke(&ShopKeeper::finish, 3);
}

void ShopKeeper::finish() {
    if (gamemanager) gamemanager->PreComplete("Level completed successfully");
}
