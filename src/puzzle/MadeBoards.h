#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "puzzle/board.h"
#include "puzzle/board_maker.h"

// The puzzle's boards beyond the catalogue: the daily board and the endless boards of each band.
// The play scene shows one of them instead of a catalogue level while `playing` holds it; the
// progress lives in the preference store under keys of its own:
//   "mini_daily_solved"    the day (days since 1970-01-01) of the last daily board solved, 0 none
//   "mini_daily_streak"    the days in a row that ended with that one
//   "mini_endless_<band>"  boards of the band solved ("mini_endless_easy", ...); the next board
//                          of the band is that count + 1
//   "mini_daily_board", "mini_endless_<band>_board"  the last board made for each, as
//                          "NUMBER GRID MOVES" (the day or board number, the grid string, its
//                          moves), so opening it again needs no new search
class MadeBoards {
  public:
    enum class Kind { Daily, Endless };
    struct Choice {
        Kind kind = Kind::Daily;
        Band band = Band::Medium;
        std::int64_t number = 0;  // the day of a daily board, the number of an endless one
        friend bool operator==(const Choice&, const Choice&) = default;
    };
    struct Playing {
        Choice choice;
        Board board;
        std::int32_t moves;  // the solver's count: the player needs one fewer (the car's tap)
    };

    static std::optional<Playing> playing;
    // Set on an endless win's Next: the level select makes this board as soon as it opens.
    static std::optional<Choice> next;
    static void reset_process_state();

    static Choice Daily(std::int64_t today) { return {Kind::Daily, Band::Medium, today}; }
    static Choice NextEndless(Band band);

    // Progress.
    static bool DailySolved(std::int64_t today);
    // Days in a row up to today (or yesterday, while today's is still open); 0 when broken.
    static std::int32_t DailyStreak(std::int64_t today);
    static std::int32_t EndlessSolved(Band band);
    static std::string Key(Band band);
    // A win of the board being played, written as one transaction. A board solved before
    // (a replayed daily, an endless board played again) changes nothing.
    static void RecordWin();

    // The label the play screen shows for a made board ("Daily 2027-01-03", "Hard No. 4").
    static std::string Label(const Choice& choice);
    static std::string DateText(std::int64_t day);

    // The stored board of a choice when it was made before, else none.
    static std::optional<Playing> Stored(const Choice& choice);
    static void Store(const Playing& made);
};

// Makes one board on one of the engine's workers; the main thread polls `ready()` once per
// frame. A job dropped before it is done asks the search to stop.
class BoardMakerJob {
  public:
    explicit BoardMakerJob(MadeBoards::Choice choice);
    ~BoardMakerJob();
    BoardMakerJob(const BoardMakerJob&) = delete;
    BoardMakerJob& operator=(const BoardMakerJob&) = delete;

    const MadeBoards::Choice& choice() const { return choice_; }
    bool ready() const { return done_->load(std::memory_order_acquire); }
    // Only once ready.
    MadeBoards::Playing result() const;

  private:
    MadeBoards::Choice choice_;
    std::shared_ptr<std::atomic<bool>> done_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::shared_ptr<MadeBoard> made_;
};
