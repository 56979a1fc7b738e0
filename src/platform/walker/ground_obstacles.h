#pragma once

#include <vector>

namespace engine {

// A rectangle on the ground (x, z): the footprint of a building, a wall or a parked bus.
struct Footprint {
    float min_x = 0, min_z = 0, max_x = 0, max_z = 0;
};

// Whatever learns what stands on the ground: the scene's physics reports its still obstacles to
// one without knowing whether it is a navigation grid that blocks cells or a list that keeps
// them.
class GroundObstacles {
  public:
    virtual void block(const Footprint& obstacle) = 0;

  protected:
    ~GroundObstacles() = default;
};

// The obstacles as a list, for a caller that sizes its grid on all of them first.
struct FootprintList final : GroundObstacles {
    std::vector<Footprint> all;
    void block(const Footprint& obstacle) override { all.push_back(obstacle); }
};

}  // namespace engine
