#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/walker/ground_obstacles.h"

namespace engine {

// Where walkers can go: the ground cut into square cells, each free or blocked. Obstacles are
// grown by the walker's radius, so a path through free cells keeps the whole body clear.
// Paths are A* over the eight neighbours (no corner cutting), then shortened to the corners
// that line of sight needs. Same grid, same query, same path.
class NavGrid final : public GroundObstacles {
  public:
    // The ground from (min_x, min_z), `columns` x `rows` cells of `cell` metres.
    NavGrid(float min_x, float min_z, int columns, int rows, float cell, float radius);
    // A grid that covers the footprints plus `margin` metres around them.
    static NavGrid around(const std::vector<Footprint>& obstacles, float margin, float cell,
                          float radius);

    void block(const Footprint& obstacle) override;
    bool walkable(Vec3 p) const {
        Cell k = cell_of(p);
        // Off the grid is open ground: the grid only covers where obstacles are.
        return !inside(k) || !walls_[index(k)];
    }
    // Whether a walker can go straight from a to b. (Keeps scratch here too, like find_path.)
    bool clear_line(Vec3 a, Vec3 b) const;
    // Corner points from `from` to `to` (the first is `from`, the last `to`, or the nearest free
    // point to it when `to` itself is blocked). Empty when no path exists. Heights are `from`'s.
    // Not for calls from two threads at once on one grid (the search keeps its scratch here).
    std::vector<Vec3> find_path(Vec3 from, Vec3 to) const;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    float cell() const { return cell_; }

  private:
    struct Cell {
        int c = 0, r = 0;
    };
    bool inside(Cell k) const { return k.c >= 0 && k.r >= 0 && k.c < columns_ && k.r < rows_; }
    bool free(Cell k) const { return inside(k) && !walls_[index(k)]; }
    // Cells are stored with a ring of blocked cells around the grid, so a search looks at a
    // cell's neighbours without asking whether they are on it. Ordered row by row like (r, c).
    std::size_t index(Cell k) const {
        return static_cast<std::size_t>(k.r + 1) * static_cast<std::size_t>(stride_) +
               static_cast<std::size_t>(k.c + 1);
    }
    Cell cell_at(std::size_t i) const {
        const auto stride = static_cast<std::size_t>(stride_);
        return {static_cast<int>(i % stride) - 1, static_cast<int>(i / stride) - 1};
    }
    Cell cell_of(Vec3 p) const {
        return {static_cast<int>(std::floor((p.x - min_x_) / cell_)),
                static_cast<int>(std::floor((p.z - min_z_) / cell_))};
    }
    Vec3 centre(Cell k, float y) const;
    // The free cell nearest to k (k itself when free); none when the grid is all blocked.
    bool nearest_free(Cell k, Cell& out) const;

    float min_x_, min_z_;
    int columns_, rows_;
    float cell_, radius_;
    int stride_;  // cells per stored row: the columns and the ring on both sides
    std::vector<std::uint8_t> walls_;
    // Each cell's distance in cells to the nearest blocked one (at most 255), for passing over
    // stretches of a line that cannot meet one. Worked out when first needed after a change.
    const std::vector<std::uint8_t>& room() const;
    mutable std::vector<std::uint8_t> room_;

    // What a search knows of each cell, kept from one search to the next so that a large grid
    // is not cleared for every path: a cell's cost and parent count only when its mark is this
    // search's (open) or one more (closed). Side by side, so a look at a cell is one fetch.
    struct Node {
        float cost = 0;
        std::uint32_t came = 0;
        std::uint32_t mark = 0;
    };
    struct Search {
        std::vector<Node> nodes;
        std::vector<std::uint64_t> open;  // cost estimate and cell, as one number (see key)
        std::uint32_t mark = 0;
    };
    mutable Search search_;
};

}  // namespace engine
