#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/objectives.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

class GameManager;

namespace engine {
class Autopilot;
class Button;
class Engine;
class SceneObject;
}  // namespace engine

namespace content {

// Plays the running mission the way a player would, reading only what a player sees: the scene's
// one objective track (the same the direction arrow shows), and the panels on screen. It drives
// the bus with the autopilot through the player's own drive input, walks the driver on foot,
// presses the door, errand and reward buttons when they appear, gets out of the bus and back in
// where the next objective is on foot or on the road, and stops once a result panel is shown. It
// never moves the track itself: the game's own events do, so it can take over at any moment and
// hand back at any other. It decides from the state of the frame alone, so the same seed gives
// the same run. The headless `autoplay` command and the window's demo mode call step() once
// before each frame.
class AutoPlayer {
  public:
    // Paused: the pause panel is up, and a player would have to resume before playing on.
    enum class State { Playing, Finished, NoMission, Paused };
    // Pilot: the autopilot's own pedals and wheel, buttons pressed as a click would. Keys: only
    // what a keyboard player has, the arrow keys held or let go and the buttons clicked with the
    // pointer where they show on screen, only when nothing covers them.
    enum class Hands { Pilot, Keys };

    explicit AutoPlayer(engine::Engine& engine, Hands hands = Hands::Pilot)
        : engine_(engine), hands_(hands) {}

    State step();
    // Lets go of everything it held (pedals, wheel, keys, a walk under way): the player has the
    // bus from this frame on.
    void hand_back();
    // What it is doing now, in a few words (for a failure message or the log).
    const std::string& doing() const { return doing_; }

    // The operations of the buttons a player presses when they show: the intro's start, the
    // doors, the errands' pay, buy and take buttons and the reward.
    static bool player_presses(const std::string& operation);

  private:
    State decide();
    void restart_with(GameManager& gm);
    bool press_shown_button();
    void drive(GameManager& gm, const ObjectiveTrack& track, const Objective& goal);
    bool back_into_bay(engine::SceneObject& bus, engine::Autopilot& pilot, const Objective& goal);
    void walk(GameManager& gm, const Objective& goal);
    void hands_off(GameManager& gm);
    bool press(const char* operation);
    bool press_button(engine::Button& b);
    void keys_for(GameManager& gm);
    void walk_by_keys(GameManager& gm);
    void set_key(const char* key, bool down);
    void release_keys();

    engine::Engine& engine_;
    Hands hands_;
    engine::Ref<GameManager> gm_;
    std::size_t goal_index_ = static_cast<std::size_t>(-1);
    engine::Vec3 planned_{};
    bool planned_set_ = false;
    bool backing_ = false;      // lined up before a bay, backing in
    int pause_frames_ = 0;      // after a press: let the screen answer
    int idle_frames_ = 0;       // frames the bus stood still while it should drive
    int click_up_frames_ = -1;  // keys: a click's pointer is down, let go after this many
    engine::Vec2 click_at_{};   // where that click went down (canvas)
    std::vector<engine::Vec3> walk_corners_;  // keys: the walk still to go
    std::vector<std::string> held_keys_;
    std::string doing_ = "waiting for the mission";
    std::string logged_;
};

}  // namespace content
