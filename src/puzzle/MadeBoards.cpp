/*
 * Keeps the records of boards made beyond the catalogue and runs the search that makes a new one.
 * Solved counts, the streak and the last stored boards live in the preferences, while playing and
 * next carry a choice between the level select and the play scene. The level select tries Stored
 * first; failing that it starts a BoardMakerJob, polls it and hands the result to Store. RecordWin
 * reads playing, so it must run before playing is cleared.
 */
#include "puzzle/MadeBoards.h"

#include <cstdio>
#include <sstream>

#include "platform/core/engine.h"
#include "puzzle/board_search.h"
#include "puzzle/board_text.h"

std::optional<MadeBoards::Playing> MadeBoards::playing;
std::optional<MadeBoards::Choice> MadeBoards::next;

namespace {

const std::string kDailySolved = "mini_daily_solved";
const std::string kDailyStreak = "mini_daily_streak";
const std::string kDailyBoard = "mini_daily_board";

engine::PreferenceStore& Prefs() {
    return engine::Engine::current().prefs();
}

// One slot for the daily board and one per band: storing a board replaces the one before it, so
// Stored has to compare numbers.
std::string BoardKey(const MadeBoards::Choice& choice) {
    return choice.kind == MadeBoards::Kind::Daily ? kDailyBoard
                                                  : MadeBoards::Key(choice.band) + "_board";
}

}  // namespace

void MadeBoards::reset_process_state() {
    playing.reset();
    next.reset();
}

std::string MadeBoards::Key(Band band) {
    return "mini_endless_" + std::string(InfoOf(band).name);
}

MadeBoards::Choice MadeBoards::NextEndless(Band band) {
    return {Kind::Endless, band, EndlessSolved(band) + 1};
}

bool MadeBoards::DailySolved(std::int64_t today) {
    return Prefs().get_int(kDailySolved) == today;
}

std::int32_t MadeBoards::DailyStreak(std::int64_t today) {
    const std::int64_t last = Prefs().get_int(kDailySolved);
    // Yesterday still counts, as today's board can yet extend the streak: last solved on day 100,
    // it holds on day 101 and is 0 from 102.
    if (last <= 0 || (last != today && last != today - 1)) return 0;
    return std::max(Prefs().get_int(kDailyStreak), 1);
}

std::int32_t MadeBoards::EndlessSolved(Band band) {
    return std::max(Prefs().get_int(Key(band)), 0);
}

void MadeBoards::RecordWin() {
    if (!playing) return;
    const Choice& c = playing->choice;
    auto& prefs = Prefs();
    if (c.kind == Kind::Daily) {
        const std::int64_t last = prefs.get_int(kDailySolved);
        if (last >= c.number) return;
        // With last 100 and a streak of 4, winning day 101 gives 5, while winning day 103 starts
        // again at 1.
        const std::int32_t streak = last == c.number - 1 ? DailyStreak(c.number) + 1 : 1;
        prefs.transaction([&] {
            prefs.set_int(kDailySolved, static_cast<std::int32_t>(c.number));
            prefs.set_int(kDailyStreak, streak);
        });
    } else if (c.number == EndlessSolved(c.band) + 1) {
        // Replaying a board already counted leaves the count alone.
        prefs.set_int(Key(c.band), static_cast<std::int32_t>(c.number));
    }
}

std::string MadeBoards::DateText(std::int64_t day) {
    // Civil date of a day number (the inverse of DayNumber).
    const std::int64_t z = day + 719468;
    // Division truncates towards zero, so a negative z is shifted first to round down, which keeps
    // doe from going negative.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // Years are counted from March, which puts the leap day last: day 0 has doy 306 and mp 10, so
    // January, and y gains 1 to reach 1970.
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return text;
}

std::string MadeBoards::Label(const Choice& choice) {
    if (choice.kind == Kind::Daily) return "Daily " + DateText(choice.number);
    std::string band(InfoOf(choice.band).name);
    band[0] = static_cast<char>(band[0] - 'a' + 'A');
    return band + " No. " + std::to_string(choice.number);
}

std::optional<MadeBoards::Playing> MadeBoards::Stored(const Choice& choice) {
    std::istringstream in(Prefs().get_string(BoardKey(choice)));
    std::int64_t number = 0;
    std::string grid;
    std::int32_t moves = 0;
    if (!(in >> number >> grid >> moves) || number != choice.number) return std::nullopt;
    ParsedBoard parsed = ParseGridString(grid);
    // A board refused here counts as not stored, so the level select makes it again.
    if (!parsed.board || parsed.board->Blocks()[0].Column() != 0) return std::nullopt;
    return Playing{choice, *parsed.board, moves};
}

void MadeBoards::Store(const Playing& made) {
    // Stored splits this text at whitespace, so the grid must contain none.
    Prefs().set_string(BoardKey(made.choice), std::to_string(made.choice.number) + " " +
                                                  ToGridString(made.board) + " " +
                                                  std::to_string(made.moves));
}

BoardMakerJob::BoardMakerJob(MadeBoards::Choice choice)
    : choice_(choice),
      done_(std::make_shared<std::atomic<bool>>(false)),
      cancel_(std::make_shared<std::atomic<bool>>(false)),
      made_(std::make_shared<MadeBoard>(MadeBoard{Board(std::vector<Block>{}), -1})) {
    // The work owns a share of the state, so a job dropped early leaves it whole. Where there
    // are no threads the search runs a slice per frame.
    const bool daily = choice.kind == MadeBoards::Kind::Daily;
    auto search = std::make_shared<BoardSearch>(
        daily ? Band::Medium : choice.band,
        daily ? DailySeed(choice.number)
              : EndlessSeed(choice.band, static_cast<std::int32_t>(choice.number)));
    engine::Engine::current().background().run_in_slices(
        [search, done = done_, cancel = cancel_, made = made_] {
            // A cancelled job still ends as done, with the empty placeholder board left in place.
            if (!cancel->load(std::memory_order_relaxed)) {
                std::optional<MadeBoard> found = search->Advance(BoardSearch::kSliceWork);
                if (!found) return false;
                *made = *found;
            }
            // Release order makes the board written above visible to a reader that acquires the
            // flag.
            done->store(true, std::memory_order_release);
            return true;
        });
}

BoardMakerJob::~BoardMakerJob() {
    // Only asks, without waiting: a slice under way finishes, and the next one sees the flag.
    cancel_->store(true, std::memory_order_relaxed);
}

// Call only once ready() is true, since until then the work may still be writing the board copied
// here.
MadeBoards::Playing BoardMakerJob::result() const {
    return {choice_, made_->board, made_->moves};
}
