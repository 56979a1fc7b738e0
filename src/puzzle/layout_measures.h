#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "puzzle/board.h"

// What the board maker knows of one layout once its positions are walked: the most moves any
// of them needs (kUnsolvable when none is solvable or the layout is too loose to walk) and the
// positions that need that many, in canonical order.
struct Measured {
    std::vector<Block> layout;
    std::int32_t moves = -1;
    std::vector<Board> hardest;
};

// The walks of one board search, kept. The maker's climb tries the same layout again and again
// (a change that finds no room for its block leaves the layout as it was, and changes undo each
// other), and a walk is the whole cost of a try. A measure depends on nothing but the layout,
// blocks in their order (the order decides the order of the hardest positions), so a layout
// walked before gives what a new walk would.
class LayoutMeasures {
  public:
    // Only layouts of at least `keepHardestFrom` moves come with their hardest positions: the
    // maker reads them of no other.
    explicit LayoutMeasures(std::int32_t keepHardestFrom) : keepHardestFrom_(keepHardestFrom) {}

    Measured Measure(std::vector<Block> layout);
    // Positions walked so far (a layout too loose to walk counts as walked to the limit): the
    // work done.
    std::size_t Walked() const { return walked_; }

  private:
    struct Known {
        std::int32_t moves;
        std::vector<Board> hardest;
    };
    std::int32_t keepHardestFrom_;
    std::size_t walked_ = 0;
    std::unordered_map<std::string, Known> known_;
};

// One walk, kept nowhere; `walked` gets the positions it walked.
Measured MeasureLayout(std::vector<Block> layout, std::size_t* walked = nullptr);
