#pragma once

#include <optional>

#include "missions/GameManager.h"
#include "platform/core/component.h"
#include "platform/vehicle/vehicle.h"

namespace content::gameplay {

// The world is closed at its edges, but a bus or the walking driver that still gets below the
// ground (into the river, through a gap) or past the ground's end is put back on the nearest
// road, facing along it, with a notice, so that no mission is lost to a fall without end.
// It also gives every bus its reset's spot: the nearest road, facing along it the way the bus
// faced.
class WorldRescue : public engine::Component {
  public:
    engine::Ref<GameManager> gm;

    static constexpr float kBelowGround = -2.5f;  // an origin this low is under the ground
    static constexpr const char* kNotice = "Out of the city\nBack on the road";

  protected:
    void start() override;
    void fixed_update() override;

  private:
    // The nearest road's spot for something at `at` heading `forward`.
    std::optional<engine::GroundPose> road_pose(engine::Vec3 at, engine::Vec3 forward) const;
    // Below the ground, or with nothing solid under it (its own body aside).
    bool out_of_world(const engine::SceneObject& o) const;
};

}  // namespace content::gameplay
