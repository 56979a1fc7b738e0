#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/services.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace desktop {

// Game controllers through SDL's game-controller API, turned into what the keyboard and mouse
// already do, so every scene that reads keys or buttons is played with a pad unchanged:
// - the left stick and the triggers are the analog controls of the input action table
//   (input_actions.h): the stick steers and walks as far as it is pushed, the triggers press
//   the pedals as far as they are pulled;
// - a button bound to a driving action holds that action's key (X the handbrake's, Y the
//   reset's ...; the horn's for as long as it is held);
// - the menu buttons: the d-pad moves the focus between the buttons on screen (the focused one
//   shows as hovered), A presses it, B and Start are the back / pause key;
// - a button pressed or a stick or trigger moved past its rest makes the pad the input the
//   prompts on screen name (Input::last_used);
// - the game's rumbles (a knock, a stop) run the motors of every pad plugged in (in the page,
//   through the Gamepad API's actuator, which SDL does not reach).
class Gamepads {
  public:
    // Handles a controller event; true when it was one. `escape` is called for B and Start.
    bool handle(const SDL_Event& e, engine::Engine& engine, void (*escape)(void*), void* context);
    // The button the d-pad has focused, while it is still on screen.
    engine::Button* focused(engine::Engine& engine);
    // Runs the motors of every open pad as `kind` asks (pads without motors stay still).
    void rumble(engine::Rumble kind);
    ~Gamepads();

  private:
    void hold(engine::Engine& engine, const std::string& key, bool down);
    void move_axis(engine::Engine& engine, const std::string& axis, float value);
    void move_focus(engine::Engine& engine, engine::Vec2 direction);

    std::map<int, SDL_GameController*> pads_;  // by joystick instance id
    std::set<std::string> held_;               // keys the pad holds down
    std::map<std::string, float> axes_;        // where the pad last put each analog control
    engine::Ref<engine::Button> focus_;
};

}  // namespace desktop
