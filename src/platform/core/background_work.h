#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work the game hands to other threads (the puzzle's hint solver). The engine owns it: every
// worker is kept until it ends, and the engine joins them all when it shuts down, so no worker
// outlives the engine (or `main`) and its locks. Headless runs wait between frames until every
// piece of work is done, so a result shows at the same frame on every run, as if the work took no
// time; the windowed game never waits.
class BackgroundWork {
  public:
    BackgroundWork() = default;
    ~BackgroundWork() { join_all(); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Main thread: runs `work` on a worker of its own. The work must not touch the scene; it
    // hands its result over through state it shares with the caller. Where the platform has no
    // threads (the web page), the work is queued for `run_queued` instead.
    void run(std::function<void()> work);
    // Main thread: runs the queued work, oldest first; false when none was waiting. The web page
    // calls it between frames; a platform with threads never queues.
    bool run_queued();
    // Blocks until every piece of work handed over has finished (running the queued work).
    void wait_idle();
    int outstanding();
    // Waits for every worker and joins it (the engine's shutdown).
    void join_all();

  private:
    void finished();

    std::mutex mutex_;
    std::condition_variable idle_;
    int outstanding_ = 0;
    std::vector<std::thread> workers_;          // main thread only
    std::deque<std::function<void()>> queued_;  // main thread only; no-thread platforms
};

}  // namespace engine
