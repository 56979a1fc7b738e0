#pragma once

#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// A graph of points joined by straight edges: a road network for the autopilot, a waypoint
// network for traffic. Edges may be one-way (a lane) or both ways (a footpath). Paths are the
// shortest by length (A*); ties break by node index, so the same graph always gives the same path.
class NavGraph {
  public:
    int add_node(Vec3 position);
    // One-way edge a -> b; both ways when `two_way`. Out-of-range nodes are ignored.
    void connect(int a, int b, bool two_way = true);

    int size() const { return static_cast<int>(nodes_.size()); }
    Vec3 position(int node) const { return nodes_[static_cast<std::size_t>(node)].position; }
    const std::vector<int>& next(int node) const {
        return nodes_[static_cast<std::size_t>(node)].next;
    }

    // The node nearest to `p` (ground distance, ignoring height); -1 for an empty graph.
    int nearest(Vec3 p) const;
    // The nodes from `from` to `to`, both included; empty when `to` cannot be reached or either
    // node is out of range.
    std::vector<int> find_path(int from, int to) const;
    // The polyline from `start` along the graph to `goal`: it joins the graph at the point of
    // the nearest edge to `start`, follows edges (in their direction) to the point of the edge
    // nearest to `goal`, and ends at `goal`. Empty when the graph cannot join them.
    std::vector<Vec3> route(Vec3 start, Vec3 goal) const;
    // Length of the path between two nodes; infinite when there is none.
    float path_length(const std::vector<int>& path) const;

    // The point of the edge nearest to `p` (on the ground plane) and that edge's direction on the
    // ground, from its first node to its second; nothing for a graph without edges.
    struct OnEdge {
        Vec3 point;
        Vec3 direction;
    };
    std::optional<OnEdge> nearest_on_edge(Vec3 p) const;

  private:
    struct EdgePoint {
        int from = -1, to = -1;  // the edge
        Vec3 point;              // the nearest point on it
    };
    EdgePoint nearest_edge(Vec3 p) const;
    struct Node {
        Vec3 position;
        std::vector<int> next;
    };
    std::vector<Node> nodes_;
};

// Distance on the ground plane (x, z), which is what walking and driving cover.
inline float ground_distance(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace engine
