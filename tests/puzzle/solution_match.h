/*
 * Compares two optional solutions and, on a mismatch, returns a failure whose text shows both
 * sides. Presence is settled first, then the counts, then the boards one by one, so the first
 * difference is the one reported.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "puzzle/board_solution.h"
#include "puzzle/board_text.h"

// Gtest check that two searches gave the same answer, board for board (blocks and the index of
// the moved block), or both none.
inline ::testing::AssertionResult SameSolution(const std::optional<BoardSolution>& fast,
                                               const std::optional<BoardSolution>& reference) {
    if (!fast && !reference) return ::testing::AssertionSuccess();
    // Exactly one side is missing here, so the message dereferences the one that is present.
    if (!fast || !reference) {
        return ::testing::AssertionFailure()
               << (fast ? "fast found " + SolutionMoves(*fast) + ", reference none"
                        : "fast none, reference found " + SolutionMoves(*reference));
    }
    // Equal sizes let the loop below index both lists with k.
    if (fast->MoveCount != reference->MoveCount || fast->Moves.size() != reference->Moves.size()) {
        return ::testing::AssertionFailure()
               << "fast " << SolutionMoves(*fast) << ", reference " << SolutionMoves(*reference);
    }
    for (std::size_t k = 0; k < fast->Moves.size(); ++k) {
        const Board& a = fast->Moves[k];
        const Board& b = reference->Moves[k];
        // The moved block is compared too: equal layouts reached by moving different blocks count
        // as a mismatch.
        if (!(a == b) || a.HighlightIndex() != b.HighlightIndex()) {
            return ::testing::AssertionFailure()
                   << "board " << k << " differs: fast " << ToBlockList(a) << " (moved "
                   << a.HighlightIndex() << "), reference " << ToBlockList(b) << " (moved "
                   << b.HighlightIndex() << ")";
        }
    }
    return ::testing::AssertionSuccess();
}
