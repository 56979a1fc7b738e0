/*
 * Keeps the lowest winning move count of each level as one integer in the preference store and
 * builds the short texts that show it. Record and SolvedInFewest both read through Own, so they
 * share its rule for an unsolved level.
 */
#include "puzzle/PuzzleBest.h"

#include "platform/core/engine.h"
#include "puzzle/fewest_moves.h"

std::string PuzzleBest::Key(std::int32_t level) {
    return "mini_best_" + std::to_string(level);
}

std::optional<std::int32_t> PuzzleBest::Own(std::int32_t level) {
    const int stored = engine::Engine::current().prefs().get_int(Key(level));
    if (stored <= 0) return std::nullopt;
    return stored;
}

bool PuzzleBest::Record(std::int32_t level, std::int32_t moves) {
    // A stored zero would read back as unsolved, so such a count is refused.
    if (moves <= 0) return false;
    const std::optional<std::int32_t> own = Own(level);
    // A tie writes nothing: with 12 stored, 12 returns false and 11 replaces it.
    if (own && *own <= moves) return false;
    engine::Engine::current().prefs().set_int(Key(level), moves);
    return true;
}

bool PuzzleBest::SolvedInFewest(std::int32_t level) {
    const std::optional<std::int32_t> own = Own(level);
    return own && *own <= FewestPlayerMoves(level);
}

std::string PuzzleBest::MovesLabel(std::int32_t moves) {
    return "Moves " + std::to_string(moves);
}

std::string PuzzleBest::ParLabel(std::int32_t par) {
    return "Par " + std::to_string(par);
}

std::string PuzzleBest::OwnLabel(std::int32_t best) {
    return "Your best " + std::to_string(best);
}

std::string PuzzleBest::ButtonLabel(std::int32_t best) {
    return "Best " + std::to_string(best);
}
