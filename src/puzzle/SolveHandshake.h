#pragma once

#include <mutex>
#include <optional>

#include "puzzle/board_solution.h"

// What one hint request shares with its worker thread. The worker writes `result`, then sets
// `done` under the lock; the main thread reads `done` under the lock once per frame and reads
// `result` only after it has seen `done`. The lock is held for that one write or read only.
struct SolveHandshake {
    std::mutex lockHandle;
    bool done = false;                    // guarded by lockHandle
    std::optional<BoardSolution> result;  // written before done, read after it
};
