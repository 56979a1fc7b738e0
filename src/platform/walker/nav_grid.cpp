#include "platform/walker/nav_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "platform/walker/nav_graph.h"

namespace engine {

NavGrid::NavGrid(float min_x, float min_z, int columns, int rows, float cell, float radius)
    : min_x_(min_x),
      min_z_(min_z),
      columns_(std::max(1, columns)),
      rows_(std::max(1, rows)),
      cell_(cell > 0 ? cell : 1.0f),
      radius_(std::max(0.0f, radius)),
      stride_(columns_ + 2),
      walls_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(rows_ + 2), 1) {
    for (int r = 0; r < rows_; ++r)
        std::fill_n(walls_.begin() + static_cast<std::ptrdiff_t>(index({0, r})), columns_, 0);
}

NavGrid NavGrid::around(const std::vector<Footprint>& obstacles, float margin, float cell,
                        float radius) {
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

Vec3 NavGrid::centre(Cell k, float y) const {
    return {min_x_ + (static_cast<float>(k.c) + 0.5f) * cell_, y,
            min_z_ + (static_cast<float>(k.r) + 0.5f) * cell_};
}

void NavGrid::block(const Footprint& f) {
    // A cell is blocked when its centre lies within the grown footprint.
    auto first = [this](float lo, float origin) {
        return static_cast<int>(std::ceil((lo - origin) / cell_ - 0.5f));
    };
    auto last = [this](float hi, float origin) {
        return static_cast<int>(std::floor((hi - origin) / cell_ - 0.5f));
    };
    int c0 = std::max(0, first(f.min_x - radius_, min_x_));
    int c1 = std::min(columns_ - 1, last(f.max_x + radius_, min_x_));
    int r0 = std::max(0, first(f.min_z - radius_, min_z_));
    int r1 = std::min(rows_ - 1, last(f.max_z + radius_, min_z_));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) walls_[index({c, r})] = 1;
    room_.clear();
}

const std::vector<std::uint8_t>& NavGrid::room() const {
    if (!room_.empty()) return room_;
    // Chessboard distance to the nearest blocked cell, in two sweeps: each cell takes the best
    // of the neighbours already swept, plus one.
    // The ring around the grid is open ground here, as off the grid everywhere.
    room_.assign(walls_.size(), 255);
    const auto stride = static_cast<std::ptrdiff_t>(stride_);
    auto sweep = [&](int r, int dr) {
        std::uint8_t* row = room_.data() + index({0, r});
        const std::uint8_t* wall = walls_.data() + index({0, r});
        const std::uint8_t* before = row - dr * stride;
        auto take = [](std::uint8_t& cell, int neighbour) {
            cell = static_cast<std::uint8_t>(std::min<int>(cell, neighbour + 1));
        };
        for (int c = 0; c < columns_; ++c) {
            if (wall[c]) {
                row[c] = 0;
                continue;
            }
            take(row[c], std::min({before[c - 1], before[c], before[c + 1], row[c - 1]}));
        }
        for (int c = columns_ - 2; c >= 0; --c) take(row[c], row[c + 1]);
    };
    for (int r = 0; r < rows_; ++r) sweep(r, 1);
    for (int r = rows_ - 1; r >= 0; --r) sweep(r, -1);
    return room_;
}

bool NavGrid::clear_line(Vec3 a, Vec3 b) const {
    // Samples every quarter cell: a grown obstacle is at least one cell wide.
    float d = ground_distance(a, b);
    int steps = std::max(1, static_cast<int>(std::ceil(d / (cell_ * 0.25f))));
    // From the far end: a line that fails mostly fails there, where it rounds a corner. Samples
    // that cannot reach a blocked cell from the last one looked at are passed over: each is at
    // most a quarter cell on, and one more cell is kept for crossing into the next at once.
    const std::vector<std::uint8_t>& room_at = room();
    for (int i = steps; i >= 0;) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Cell k = cell_of(lerp(a, b, t));
        if (!inside(k)) {  // open ground
            --i;
            continue;
        }
        const std::size_t at = index(k);
        if (walls_[at]) return false;
        i -= std::max(1, 4 * (room_at[at] - 2));
    }
    return true;
}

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
    bool goal_blocked = inside(goal) && !free(goal);
    // Off the grid: walk to the nearest edge cell first (the open ground outside is free).
    if (!free(start) && !nearest_free(start, start)) return {};
    if (!free(goal) && !nearest_free(goal, goal)) return {};

    const std::size_t n = walls_.size();
    Search& sr = search_;
    if (sr.nodes.size() != n || sr.mark >= std::numeric_limits<std::uint32_t>::max() - 2) {
        sr.nodes.assign(n, Node{});
        sr.mark = 0;
    }
    sr.mark += 2;
    const std::uint32_t open_mark = sr.mark, closed_mark = sr.mark + 1;
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    constexpr float kStraight = 1.0f, kDiagonal = std::numbers::sqrt2_v<float>;
    // The open list orders cells by estimate, then by index. An estimate is never negative, so
    // its bits order like its value and both fit one integer comparison.
    auto key = [](float f, std::size_t i) {
        return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)) << 32 | i;
    };
    auto h = [&](Cell k) {
        float dx = std::fabs(static_cast<float>(k.c - goal.c));
        float dz = std::fabs(static_cast<float>(k.r - goal.r));
        return std::max(dx, dz) + (kDiagonal - 1.0f) * std::min(dx, dz);
    };
    std::vector<std::uint64_t>& open = sr.open;
    open.clear();
    const std::size_t start_i = index(start), goal_i = index(goal);
    sr.nodes[start_i] = {0, kNone, open_mark};
    open.push_back(key(h(start), start_i));
    const auto stride = static_cast<std::ptrdiff_t>(stride_);
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), std::greater<>{});
        const auto at = static_cast<std::size_t>(open.back() & kNone);
        open.pop_back();
        Node& here = sr.nodes[at];
        if (here.mark == closed_mark) continue;
        here.mark = closed_mark;
        if (at == goal_i) break;
        const Cell k = cell_at(at);
        const float base = here.cost;
        auto look = [&](int dc, int dr, float step) {
            const auto bi =
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + dr * stride + dc);
            Node& nb = sr.nodes[bi];
            if (nb.mark == closed_mark) return;
            float c = base + step;
            if (nb.mark == open_mark && c >= nb.cost) return;
            nb = {c, static_cast<std::uint32_t>(at), open_mark};
            open.push_back(key(c + h({k.c + dc, k.r + dr}), bi));
            std::push_heap(open.begin(), open.end(), std::greater<>{});
        };
        auto wall = [&](int dc, int dr) {
            return walls_[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + dr * stride +
                                                   dc)] != 0;
        };
        const bool west = !wall(-1, 0), east = !wall(1, 0);
        const bool north = !wall(0, -1), south = !wall(0, 1);
        if (west) look(-1, 0, kStraight);
        if (east) look(1, 0, kStraight);
        if (north) look(0, -1, kStraight);
        if (south) look(0, 1, kStraight);
        // Diagonals only where both side cells are free: no squeezing past a corner.
        if (north && west && !wall(-1, -1)) look(-1, -1, kDiagonal);
        if (north && east && !wall(1, -1)) look(1, -1, kDiagonal);
        if (south && west && !wall(-1, 1)) look(-1, 1, kDiagonal);
        if (south && east && !wall(1, 1)) look(1, 1, kDiagonal);
    }
    if (sr.nodes[goal_i].mark != closed_mark) return {};

    std::vector<Vec3> cells;
    for (std::size_t at = goal_i; at != kNone; at = sr.nodes[at].came)
        cells.push_back(centre(cell_at(at), from.y));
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
