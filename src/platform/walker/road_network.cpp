/*
 * Copies an active network's graph as it stands, or else builds one from the traffic waypoints:
 * nodes first, then the links between them.
 */
#include "platform/walker/road_network.h"

#include <unordered_map>

#include "platform/core/scene_object.h"
#include "platform/walker/traffic.h"

namespace engine {

NavGraph scene_roads(const Scene& scene) {
    // An active network with empty `roads` still wins: the lanes are not tried.
    for (auto* r : scene.all<RoadNetwork>())
        if (r->is_active_and_enabled()) return r->roads;
    NavGraph lanes;
    std::unordered_map<const TrafficWaypoint*, int> node;
    auto points = scene.all<TrafficWaypoint>();
    for (auto* w : points)
        if (w->object().active_in_hierarchy()) node[w] = lanes.add_node(w->object().position());
    // A second pass, because a link may name a waypoint later in the list; null links and inactive
    // waypoints have no node and drop out.
    for (auto* w : points) {
        auto from = node.find(w);
        if (from == node.end()) continue;
        for (const auto& n : w->next) {
            auto to = node.find(n.get());
            if (to != node.end()) lanes.connect(from->second, to->second, false);
        }
    }
    return lanes;
}

}  // namespace engine
