/*
 * Stores a directed graph of ground points and answers path and projection queries on it. Nodes
 * are named by their index in nodes_, and connect fills the neighbour lists that the searches
 * walk. route ties the parts together: nearest_edge projects both ends onto edges, find_path joins
 * the edges' end nodes, and path_length prices the candidates. Lengths ignore height throughout,
 * so costs, estimates and projections agree.
 */
#include "platform/walker/nav_graph.h"

#include <algorithm>
#include <limits>
#include <queue>

namespace engine {

int NavGraph::add_node(Vec3 position) {
    nodes_.push_back({position, {}});
    return size() - 1;
}

void NavGraph::connect(int a, int b, bool two_way) {
    // Refusing self-links leaves from == to in an EdgePoint free to mean a lone node rather than
    // an edge.
    if (a < 0 || b < 0 || a >= size() || b >= size() || a == b) return;
    auto link = [this](int from, int to) {
        auto& n = nodes_[static_cast<std::size_t>(from)].next;
        if (std::find(n.begin(), n.end(), to) == n.end()) n.push_back(to);
    };
    link(a, b);
    if (two_way) link(b, a);
}

int NavGraph::nearest(Vec3 p) const {
    int best = -1;
    float best_d = std::numeric_limits<float>::max();
    for (int i = 0; i < size(); ++i) {
        float d = ground_distance(p, position(i));
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

std::vector<int> NavGraph::find_path(int from, int to) const {
    if (from < 0 || to < 0 || from >= size() || to >= size()) return {};
    const auto n = static_cast<std::size_t>(size());
    std::vector<float> cost(n, std::numeric_limits<float>::max());
    std::vector<int> came(n, -1);
    std::vector<bool> closed(n, false);
    using Entry = std::pair<float, int>;  // estimated total, node: the smaller index wins a tie
    // std::greater turns the queue into a min-heap, so the lowest estimate comes out first.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const Vec3 goal = position(to);
    cost[static_cast<std::size_t>(from)] = 0;
    open.push({ground_distance(position(from), goal), from});
    while (!open.empty()) {
        int at = open.top().second;
        open.pop();
        auto ai = static_cast<std::size_t>(at);
        // A node is pushed again whenever its cost drops, so dearer leftover entries surface later
        // and are skipped here.
        if (closed[ai]) continue;
        closed[ai] = true;
        if (at == to) break;
        for (int nb : next(at)) {
            auto bi = static_cast<std::size_t>(nb);
            // Edge costs and the estimate use the same straight-line measure, so the estimate
            // never exceeds the real distance and a closed node needs no reopening.
            float c = cost[ai] + ground_distance(position(at), position(nb));
            if (closed[bi] || c >= cost[bi]) continue;
            cost[bi] = c;
            came[bi] = at;
            open.push({c + ground_distance(position(nb), goal), nb});
        }
    }
    if (!closed[static_cast<std::size_t>(to)]) return {};
    std::vector<int> path;
    // The start keeps came == -1, which ends the walk back; when from == to the path is that
    // single node.
    for (int at = to; at != -1; at = came[static_cast<std::size_t>(at)]) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

float NavGraph::path_length(const std::vector<int>& path) const {
    // Infinity makes an unreachable pair lose every cost comparison in route, while a one-node
    // path costs 0.
    if (path.empty()) return std::numeric_limits<float>::infinity();
    float sum = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        sum += ground_distance(position(path[i - 1]), position(path[i]));
    return sum;
}

NavGraph::EdgePoint NavGraph::nearest_edge(Vec3 p) const {
    EdgePoint best;
    float best_d = std::numeric_limits<float>::max();
    for (int a = 0; a < size(); ++a) {
        for (int b : next(a)) {
            Vec3 pa = position(a), pb = position(b);
            Vec3 ab = pb - pa;
            ab.y = 0;
            Vec3 ap = p - pa;
            ap.y = 0;
            float len2 = dot(ab, ab);
            float t = len2 > 0 ? std::clamp(dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
            Vec3 q = lerp(pa, pb, t);
            float d = ground_distance(p, q);
            // A two-way edge is met once from each end with nearly equal distances. The margin
            // keeps the first one met, so rounding does not flip its direction between two
            // queries, which route relies on when it compares edges.
            if (d < best_d - 1e-6f) {
                best_d = d;
                best = {a, b, q};
            }
        }
    }
    if (best.from < 0 && size() > 0) best = {0, 0, position(0)};  // nodes with no edges
    return best;
}

std::optional<NavGraph::OnEdge> NavGraph::nearest_on_edge(Vec3 p) const {
    const EdgePoint e = nearest_edge(p);
    if (e.from < 0 || e.from == e.to) return std::nullopt;
    Vec3 along = position(e.to) - position(e.from);
    along.y = 0;
    const float length = std::sqrt(dot(along, along));
    if (length <= 0) return std::nullopt;
    return OnEdge{e.point, along * (1.0f / length)};
}

std::vector<Vec3> NavGraph::route(Vec3 start, Vec3 goal) const {
    EdgePoint in = nearest_edge(start), out = nearest_edge(goal);
    if (in.from < 0 || out.from < 0) return {};
    // Both on one edge with the goal ahead, or behind on a two-way edge: no need to go round.
    if (in.from == out.from && in.to == out.to) {
        // With the edge's first node at 0, joining at 3 and leaving at 7 is ahead. Joining at 7
        // and leaving at 3 on a one-way edge has to go round through the search below.
        const bool ahead = ground_distance(position(in.from), in.point) <=
                           ground_distance(position(in.from), out.point);
        const auto& back = next(in.to);
        if (ahead || std::find(back.begin(), back.end(), in.from) != back.end())
            return {start, in.point, out.point, goal};
    }
    float best = std::numeric_limits<float>::infinity();
    std::vector<int> best_path;
    for (int entry : {in.to, in.from}) {
        // Entering backwards along a one-way edge is not allowed.
        if (entry == in.from && in.from != in.to) {
            const auto& back = next(in.to);
            if (std::find(back.begin(), back.end(), in.from) == back.end()) continue;
        }
        // Leaving through out.from follows the last edge forwards; out.to means walking it
        // backwards, so that needs a return link.
        for (int exit : {out.from, out.to}) {
            if (exit == out.to && out.from != out.to) {
                const auto& back = next(out.to);
                if (std::find(back.begin(), back.end(), out.from) == back.end()) continue;
            }
            auto path = find_path(entry, exit);
            float c = ground_distance(in.point, position(entry)) + path_length(path) +
                      ground_distance(position(exit), out.point);
            if (c < best - 1e-4f) {
                best = c;
                best_path = std::move(path);
            }
        }
    }
    // A found path holds at least one node, so empty means that no allowed pair of ends was
    // connected.
    if (best_path.empty()) return {};
    std::vector<Vec3> points{start, in.point};
    for (int i : best_path) points.push_back(position(i));
    points.push_back(out.point);
    points.push_back(goal);
    // Drop repeats (a projection that lands on a node).
    std::vector<Vec3> clean;
    // Each point is compared with the last one kept, so the goal itself is dropped when it
    // coincides with its projection.
    for (Vec3 p : points)
        if (clean.empty() || ground_distance(clean.back(), p) > 1e-3f) clean.push_back(p);
    return clean;
}

}  // namespace engine
