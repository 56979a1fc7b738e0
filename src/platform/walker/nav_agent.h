#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/walker/character.h"
#include "platform/walker/nav_grid.h"

namespace engine {

// Where walkers can go in a scene: the ground less the footprints of its solid, still colliders
// (buildings, walls) and of any obstacle added by hand. Built on the first path asked for; call
// rebuild() after the level's buildings change.
class NavSurface : public SceneSystem {
  public:
    explicit NavSurface(Scene& scene) : scene_(&scene) {}

    float cell = 0.5f;
    void add_obstacle(const Footprint& f);
    void rebuild() { grids_.clear(); }
    // Corners of a path for a walker of `radius`; empty when there is none.
    std::vector<Vec3> find_path(Vec3 from, Vec3 to, float radius);
    const NavGrid& grid(float radius);

  private:
    std::vector<Footprint> footprints() const;
    Scene* scene_;
    std::vector<Footprint> added_;
    std::map<int, std::unique_ptr<NavGrid>> grids_;  // by radius in centimetres
};

// The walk input (forward, turn) that heads a walker at `heading` standing at `from` towards
// `to`: it turns on the spot when the target is well off to the side and slows near the end.
WalkInput walk_towards(Vec3 from, float heading, Vec3 to, float slow_within);

// A walker that finds its own way to a destination around the buildings. On an object with a
// Character it walks through the character's own inputs (as a player would); otherwise it moves
// its object itself at `speed`.
class NavAgent : public Component {
  public:
    float speed = 1.4f;         // m/s, when it moves its object itself
    float angular_speed = 360;  // degrees per second, likewise
    float stopping_distance = 0.2f;
    float radius = 0.3f;

    // Plans a path at once; false (and standing still) when the destination cannot be reached.
    bool set_destination(Vec3 destination);
    void stop();
    bool has_path() const { return !corners_.empty(); }
    bool arrived() const { return arrived_; }
    Vec3 destination() const { return destination_; }
    float remaining_distance() const;
    const std::vector<Vec3>& corners() const { return corners_; }

  protected:
    void update() override;
    void on_disable() override;

  private:
    void release_character();
    // The object's Character, looked up again only when a component was added: an object's
    // components are only ever added to, and a look-up each frame cost a failed cast per
    // component.
    Character* character();
    Character* character_ = nullptr;
    std::size_t components_seen_ = 0;
    std::vector<Vec3> corners_;  // still to walk: corners_[0] is the next one
    Vec3 destination_{};
    bool arrived_ = false;
};

}  // namespace engine
