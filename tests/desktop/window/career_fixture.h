#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "content/autoplay.h"
#include "desktop/window/window_fixture.h"
#include "missions/GameManager.h"
#include "platform/vehicle/vehicle.h"
#include "shell/MainMeny.h"

// The window with no ads over the level, and the way from the main menu into career level 1 by
// clicks; its buttons found by the operations they call.
class CareerWindowTest : public WindowTest {
  protected:
    void adjust_options() override {
        options.no_ads = true;  // no interstitial over the level
    }

    // The on-screen button bound to `operation` (and `argument`, if given) that is shown.
    engine::Button* button(const std::string& operation, std::optional<int> argument = {}) {
        for (engine::Button* b : game().scene().registry<engine::Button>())
            if (b->operation == operation && (!argument || b->argument == argument) &&
                b->object().active_in_hierarchy())
                return b;
        return nullptr;
    }
    void press(const std::string& operation, std::optional<int> argument = {}) {
        engine::Button* b = button(operation, argument);
        ASSERT_NE(b, nullptr) << "no " << operation << " button shown";
        click_canvas(b->object().get<engine::UiRect>()->canvas_rect().center());
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.windowID = SDL_GetWindowID(app->window());
        SDL_PushEvent(&e);
    }

    // From the main menu to career level `level` (0: the first), its intro shown; a later level
    // must be open in the store.
    void reach_level(int level = 0) {
        ASSERT_TRUE(reach_scene(1));
        ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
        press("PlayPressed");
        press("SelectTruck");
        press("Pick_And_Drop_Selection");
        press("Select_Level", level);
        ASSERT_TRUE(reach_scene(2, 10));
        ASSERT_TRUE(run_until([&] { return button("StartGame") != nullptr; }, 10));
        run_seconds(3.5);  // the cover lifts
        gm = game().scene().all<GameManager>().front();
    }
    // The mission again from its start, after the store names the level to play; its intro shown.
    void restart_level(bool career, bool parking, int level) {
        MainMeny::career = career;
        MainMeny::Parking = parking;
        game().prefs().set_int(parking ? "PLevel" : "Level", level);
        gm->Restart();
        ASSERT_TRUE(run_until([&] { return !game().pending_scene(); }, 10));
        ASSERT_TRUE(reach_scene(2, 10));
        run_seconds(3.5);  // the cover lifts
        gm = game().scene().all<GameManager>().front();
    }
    // Plays on as a player would until the first stop's door button shows; false when it has not
    // within `seconds`.
    bool play_to_first_stop(double seconds) {
        content::AutoPlayer player(game());
        return run_until(
            [&] {
                if (gm->openDoorPanel->active_in_hierarchy()) return true;
                player.step();
                return false;
            },
            seconds);
    }
    engine::Vehicle* vehicle() {
        engine::SceneObject* bus = gm->current_bus_object();
        return bus ? bus->get<engine::Vehicle>() : nullptr;
    }

    GameManager* gm = nullptr;
};
