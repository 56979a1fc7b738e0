#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The player's own fewest moves for each puzzle level, kept in the preference store beside the
// progress record under keys of its own ("mini_best_0" for the first level, ...). A level with no
// entry (or a value that is not a count) has not been solved yet. An entry is written only when a
// win beats it, so it only ever improves.
class PuzzleBest {
  public:
    static std::string Key(std::int32_t level);
    static std::optional<std::int32_t> Own(std::int32_t level);
    // Records a win in `moves` moves; true when it is the first or a better one.
    static bool Record(std::int32_t level, std::int32_t moves);
    // The level has been solved in the fewest moves it can be.
    static bool SolvedInFewest(std::int32_t level);

    // The play screen's texts.
    static std::string MovesLabel(std::int32_t moves);
    // The fewest moves the level can take, and the player's own record once solved.
    static std::string ParLabel(std::int32_t par);
    static std::string OwnLabel(std::int32_t best);
    // The same record on a level's button, short enough to be read there on a phone.
    static std::string ButtonLabel(std::int32_t best);
};
