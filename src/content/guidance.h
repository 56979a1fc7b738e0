#pragma once

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/walker/nav_graph.h"

namespace engine {
class Scene;
}

namespace content {

// The coming turn at the next junction of the way, as a driver takes it.
enum class Turn { Straight, Left, Right, UTurn };

// The way from the player to the place the objectives send them, along the roads for the bus
// (on foot, straight there, or round the buildings that stand between).
struct Way {
    engine::Vec3 toward{};            // where the arrow points: the next corner, or the goal
    std::optional<Turn> turn;         // the turn at that corner; none on the last leg
    float to_turn = 0;                // metres to that corner
    float to_goal = 0;                // metres to the goal along the way
    std::vector<engine::Vec3> route;  // from the player to the goal, corners only
    bool last_leg() const { return !turn.has_value(); }
};

// How a turn reads on screen ("Left", "Right", "Straight on", "U-turn").
const char* turn_words(Turn turn);

// Metres before a junction from which its turn is shown.
inline constexpr float kTurnNotice = 60;

// Finds the way over a scene's roads; keeps the roads it read while the goal stays. The bus
// joins the roads on the one it drives along (`facing` is where it faces), not on a cross street
// that happens to be a little nearer, and a little ahead along the way, so a bus off the middle
// of its road (in its lane, on the pavement, cutting a corner) is sent on, not back or across.
class WayFinder {
  public:
    Way find(engine::Scene& scene, engine::Vec3 from, engine::Vec3 goal, bool on_foot,
             engine::Vec3 facing = {});

  private:
    // On foot: straight there when nothing stands between, else round the buildings.
    std::vector<engine::Vec3> walk(engine::Scene& scene, engine::Vec3 from, engine::Vec3 goal);

    const engine::Scene* scene_ = nullptr;
    std::optional<engine::Vec3> read_for_;
    engine::NavGraph roads_;
    std::vector<engine::Vec3> walk_;  // the corners still to walk to, the goal last
};

// The turn from heading along `in` to heading along `out` (ground plane).
Turn turn_between(engine::Vec3 in, engine::Vec3 out);

}  // namespace content
