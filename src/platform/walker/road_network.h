#pragma once

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/walker/nav_graph.h"

namespace engine {

// The roads of a level as the autopilot plans on them: points at junctions and bends, joined
// both ways for a two-way street or one way for a one-way street. A level builder fills `roads`.
class RoadNetwork : public Component {
  public:
    NavGraph roads;
};

// The roads the autopilot plans on in this scene: the first active RoadNetwork; failing that,
// the traffic lanes (each lane one-way, waypoint to waypoint); failing that, none (empty).
NavGraph scene_roads(const Scene& scene);

}  // namespace engine
