#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "puzzle/board.h"
#include "puzzle/board_maker.h"
#include "puzzle/layout_measures.h"

// The maker's own random numbers (splitmix64): the same on every machine.
class BoardDice {
  public:
    explicit BoardDice(std::uint64_t seed) : state_(seed) {}
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

// The search behind MakeBoard, run a piece at a time: where there are no threads (the web page)
// the game makes a board a piece per frame, so the loading screen keeps turning. It climbs from
// a random layout, one block changed at a time, keeping a change while the layout's hardest
// position needs no fewer moves, until a layout of the band has a hardest position to give.
class BoardSearch {
  public:
    // A piece of a few milliseconds: a walk or two (the largest walked is 40000 positions).
    static constexpr std::size_t kSliceWork = 40000;

    BoardSearch(Band band, std::uint64_t seed, const Board* from = nullptr);

    // Tries layouts until the board is found (then returns it, and again on every later call) or
    // until about `work` positions have been walked.
    std::optional<MadeBoard> Advance(std::size_t work);

  private:
    // One step of the climb; the board once it is found.
    std::optional<MadeBoard> Try();

    const BandInfo& info_;
    BoardDice dice_;
    LayoutMeasures measures_;
    std::optional<Measured> current_;
    std::optional<Board> previous_;
    int stale_ = 0;
    std::optional<MadeBoard> made_;
};
