#pragma once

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

// Plays the running mission the way a player would, reading only what a player sees: the level's
// objectives as the direction arrow shows them (the next checkpoint, stop or errand while it is
// on), and the panels on screen. It drives the bus with the autopilot through the player's own
// drive input, walks the driver on foot, presses the door, errand and reward buttons when they
// appear, gets out of the bus and back in where the next objective is on foot or on the road, and
// stops once a result panel is shown. It decides from the state of the frame alone, so the same
// seed gives the same run. The headless `autoplay` command and the window's demo mode call step()
// once before each frame.
class AutoPlayer {
  public:
    // Paused: the pause panel is up, and a player would have to resume before playing on.
    enum class State { Playing, Finished, NoMission, Paused };

    explicit AutoPlayer(engine::Engine& engine) : engine_(engine) {}

    State step();
    // What it is doing now, in a few words (for a failure message or the demo's caption).
    const std::string& doing() const { return doing_; }

    // The operations of the buttons a player presses when they show: the intro's start, the
    // doors, the errands' pay, buy and take buttons and the reward.
    static bool player_presses(const std::string& operation);

  private:
    State decide();
    void restart_with(GameManager& gm);
    bool press_shown_button();
    void drive(GameManager& gm, const Objective& goal);
    bool back_into_bay(engine::SceneObject& bus, engine::Autopilot& pilot, const Objective& goal);
    void walk(GameManager& gm, const Objective& goal);
    void hands_off(GameManager& gm);
    bool press(const char* operation);
    bool near_goal(const engine::SceneObject& who, const engine::SceneObject& goal,
                   float reach) const;

    engine::Engine& engine_;
    engine::Ref<GameManager> gm_;
    ObjectiveTrack track_;
    bool tracking_ = false;
    std::size_t goal_index_ = static_cast<std::size_t>(-1);
    engine::Vec3 planned_{};
    bool planned_set_ = false;
    bool held_near_goal_ = false;  // a rule held the bus at the current objective
    bool backing_ = false;         // lined up before a bay, backing in
    double wait_until_ = -1;       // a Wait objective's end, in game time
    int pause_frames_ = 0;         // after a press: let the screen answer
    int idle_frames_ = 0;          // frames the bus stood still while it should drive
    std::string doing_ = "waiting for the mission";
    std::string logged_;
    // Buttons pressed as they showed, in order; a Press objective whose button was pressed that
    // way (while the bus stood at the stop before it) is done. `pressed_used_` counts those
    // already matched to an objective.
    std::vector<std::string> pressed_;
    std::size_t pressed_used_ = 0;
};

}  // namespace content
