/*
 * Marks the ground cells that obstacles cover, grown by a radius, and finds walking paths over the
 * rest with A*. Footprints go in through block; find_path first tries the straight line, then
 * moves blocked or off-grid ends to free cells, searches cell to cell, and finally cuts the cell
 * chain down to the corners that line of sight needs. Ground outside the grid counts as open for
 * walkable and clear_line, while the search itself stays inside the grid.
 */
#include "platform/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "platform/nav_graph.h"

namespace engine {

NavGrid::NavGrid(float min_x, float min_z, int columns, int rows, float cell, float radius)
    : min_x_(min_x),
      min_z_(min_z),
      columns_(std::max(1, columns)),
      rows_(std::max(1, rows)),
      cell_(cell > 0 ? cell : 1.0f),
      radius_(std::max(0.0f, radius)),
      blocked_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

NavGrid NavGrid::around(const std::vector<Footprint>& obstacles, float margin, float cell,
                        float radius) {
    // The extents are divided by the cell size below, before the constructor can apply its own
    // fallback.
    if (cell <= 0) cell = 1;
    float lo_x = 0, lo_z = 0, hi_x = 0, hi_z = 0;
    if (!obstacles.empty()) {
        lo_x = hi_x = obstacles.front().min_x;
        lo_z = hi_z = obstacles.front().min_z;
    }
    for (const auto& f : obstacles) {
        lo_x = std::min(lo_x, f.min_x);
        lo_z = std::min(lo_z, f.min_z);
        hi_x = std::max(hi_x, f.max_x);
        hi_z = std::max(hi_z, f.max_z);
    }
    lo_x -= margin;
    lo_z -= margin;
    hi_x += margin;
    hi_z += margin;
    int cols = static_cast<int>(std::ceil((hi_x - lo_x) / cell));
    int rows = static_cast<int>(std::ceil((hi_z - lo_z) / cell));
    NavGrid grid(lo_x, lo_z, cols, rows, cell, radius);
    for (const auto& f : obstacles) grid.block(f);
    return grid;
}

NavGrid::Cell NavGrid::cell_of(Vec3 p) const {
    // floor rather than a plain cast: half a cell before the minimum edge gives -1, which is off
    // the grid, where truncation would give 0 and put the point in the first cell.
    return {static_cast<int>(std::floor((p.x - min_x_) / cell_)),
            static_cast<int>(std::floor((p.z - min_z_) / cell_))};
}

Vec3 NavGrid::centre(Cell k, float y) const {
    return {min_x_ + (static_cast<float>(k.c) + 0.5f) * cell_, y,
            min_z_ + (static_cast<float>(k.r) + 0.5f) * cell_};
}

void NavGrid::block(const Footprint& f) {
    // A cell is blocked when its centre lies within the grown footprint.
    auto first = [this](float lo, float origin) {
        // Cell c has its centre at c + 0.5 cells, hence the half taken off here and in last. With
        // cell 1 and origin 0, a grown span from 1.2 to 3.6 gives ceil(0.7) = 1 and floor(3.1) =
        // 3, the cells centred on 1.5, 2.5 and 3.5.
        return static_cast<int>(std::ceil((lo - origin) / cell_ - 0.5f));
    };
    auto last = [this](float hi, float origin) {
        return static_cast<int>(std::floor((hi - origin) / cell_ - 0.5f));
    };
    // Clamped to the grid; a footprint wholly outside ends up with its first index above its last,
    // and the loops do nothing.
    int c0 = std::max(0, first(f.min_x - radius_, min_x_));
    int c1 = std::min(columns_ - 1, last(f.max_x + radius_, min_x_));
    int r0 = std::max(0, first(f.min_z - radius_, min_z_));
    int r1 = std::min(rows_ - 1, last(f.max_z + radius_, min_z_));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) blocked_[index({c, r})] = 1;
}

bool NavGrid::walkable(Vec3 p) const {
    Cell k = cell_of(p);
    // Off the grid is open ground: the grid only covers where obstacles are.
    return !inside(k) || !blocked_[index(k)];
}

bool NavGrid::clear_line(Vec3 a, Vec3 b) const {
    // Samples every quarter cell: a grown obstacle is at least one cell wide.
    float d = ground_distance(a, b);
    // At least one step, so both ends are tested even when a and b coincide.
    int steps = std::max(1, static_cast<int>(std::ceil(d / (cell_ * 0.25f))));
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        if (!walkable(lerp(a, b, t))) return false;
    }
    return true;
}

// Looks outwards in square rings and takes the closest free cell of the first ring that has one.
// The cell k is a copy, so a caller may pass the same variable as k and out.
bool NavGrid::nearest_free(Cell k, Cell& out) const {
    k.c = std::clamp(k.c, 0, columns_ - 1);
    k.r = std::clamp(k.r, 0, rows_ - 1);
    int reach = std::max(columns_, rows_);
    for (int ring = 0; ring <= reach; ++ring) {
        bool found = false;
        long best = std::numeric_limits<long>::max();
        for (int dr = -ring; dr <= ring; ++dr)
            for (int dc = -ring; dc <= ring; ++dc) {
                if (std::max(std::abs(dr), std::abs(dc)) != ring) continue;
                Cell n{k.c + dc, k.r + dr};
                if (!free(n)) continue;
                long d = static_cast<long>(dc) * dc + static_cast<long>(dr) * dr;
                if (d < best) {
                    best = d;
                    out = n;
                    found = true;
                }
            }
        if (found) return true;
    }
    return false;
}

std::vector<Vec3> NavGrid::find_path(Vec3 from, Vec3 to) const {
    if (clear_line(from, to)) return {from, to};
    Cell start = cell_of(from), goal = cell_of(to);
    // Must be read before nearest_free replaces the goal. It decides whether the path ends at a
    // free cell's centre or at the exact point asked for; a goal off the grid is not blocked and
    // keeps its exact point.
    bool goal_blocked = inside(goal) && !free(goal);
    // Off the grid: walk to the nearest edge cell first (the open ground outside is free).
    if (!free(start) && !nearest_free(start, start)) return {};
    if (!free(goal) && !nearest_free(goal, goal)) return {};

    const std::size_t n = blocked_.size();
    Search& sr = search_;
    // Each search takes two fresh mark values, 2 and 3 for the first, 4 and 5 for the next, so
    // cells marked by earlier searches count as unvisited without clearing the arrays. They are
    // reset only when the grid size differs or the counter nears its limit. The arrays are shared
    // by all searches on this grid, so two must not overlap.
    if (sr.mark.size() != n || sr.open >= std::numeric_limits<std::uint32_t>::max() - 2) {
        sr.cost.assign(n, 0);
        sr.came.assign(n, -1);
        sr.mark.assign(n, 0);
        sr.open = 0;
    }
    sr.open += 2;
    const std::uint32_t open_mark = sr.open, closed_mark = sr.open + 1;
    auto cost = [&](std::size_t i) {
        return sr.mark[i] >= open_mark ? sr.cost[i] : std::numeric_limits<float>::max();
    };
    auto closed = [&](std::size_t i) { return sr.mark[i] == closed_mark; };
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    // Distance on an empty grid with diagonal steps: 5 across and 2 down is 2 diagonals and 3
    // straight steps, about 5.83. It never exceeds the real cost, so the goal's cost is final once
    // it is closed.
    auto h = [&](Cell k) {
        float dx = std::fabs(static_cast<float>(k.c - goal.c));
        float dz = std::fabs(static_cast<float>(k.r - goal.r));
        return std::max(dx, dz) + (std::sqrt(2.0f) - 1.0f) * std::min(dx, dz);
    };
    sr.mark[index(start)] = open_mark;
    sr.cost[index(start)] = 0;
    sr.came[index(start)] = -1;
    open.push({h(start), static_cast<int>(index(start))});
    const int goal_i = static_cast<int>(index(goal));
    while (!open.empty()) {
        int at = open.top().second;
        open.pop();
        auto ai = static_cast<std::size_t>(at);
        // A cell is pushed again whenever a cheaper way to it turns up; the older entries stay in
        // the queue and are skipped here.
        if (closed(ai)) continue;
        sr.mark[ai] = closed_mark;
        if (at == goal_i) break;
        Cell k{at % columns_, at / columns_};
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                if (!dr && !dc) continue;
                Cell nb{k.c + dc, k.r + dr};
                if (!free(nb)) continue;
                // Diagonals only where both side cells are free: no squeezing past a corner.
                if (dr && dc && (!free({k.c + dc, k.r}) || !free({k.c, k.r + dr}))) continue;
                auto bi = index(nb);
                float c = sr.cost[ai] + ((dr && dc) ? std::sqrt(2.0f) : 1.0f);
                if (closed(bi) || c >= cost(bi)) continue;
                sr.mark[bi] = open_mark;
                sr.cost[bi] = c;
                sr.came[bi] = at;
                open.push({c + h(nb), static_cast<int>(bi)});
            }
    }
    // The queue ran dry before the goal was closed: no way through, and the caller gets an empty
    // path.
    if (!closed(static_cast<std::size_t>(goal_i))) return {};

    std::vector<Vec3> cells;
    // The links run from the goal back to the start, whose -1 ends the walk, so the list is
    // reversed afterwards.
    for (int at = goal_i; at != -1; at = sr.came[static_cast<std::size_t>(at)])
        cells.push_back(centre({at % columns_, at / columns_}, from.y));
    std::reverse(cells.begin(), cells.end());
    Vec3 end = goal_blocked ? cells.back() : Vec3{to.x, from.y, to.z};
    cells.push_back(end);

    // Keep only the corners line of sight needs: walk on while the anchor still sees the next
    // cell, and turn at the last one it saw.
    std::vector<Vec3> path{from};
    for (std::size_t j = 0; j + 1 < cells.size(); ++j)
        if (!clear_line(path.back(), cells[j + 1])) path.push_back(cells[j]);
    path.push_back(cells.back());
    return path;
}

}  // namespace engine
