#pragma once

#include <condition_variable>
#include <cstddef>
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
    // Whether this build has threads to hand work to (not a web page served without
    // cross-origin isolation).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kPlatformThreads = false;
#else
    static constexpr bool kPlatformThreads = true;
#endif

    // `threads` false queues every piece of work for `run_queued`, as the web page does.
    explicit BackgroundWork(bool threads = kPlatformThreads) : threads_(threads) {}
    ~BackgroundWork() {
        join_all();
    }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Main thread: runs `work` on a worker of its own. The work must not touch the scene; it
    // hands its result over through state it shares with the caller. Where the platform has no
    // threads (the web page), the work is queued for `run_queued` instead.
    void run(std::function<void()> work);
    // Main thread: runs `slice` again and again until it returns true (done). With threads on a
    // worker of its own, one slice after another; without, one slice per `run_queued`, so that
    // long work leaves the frames in between their turn (the loading screen keeps moving).
    void run_in_slices(std::function<bool()> slice);
    // Main thread: gives each piece of queued work its turn, oldest first (all of a plain piece,
    // one slice of a sliced one, which then waits for the next call); false when none was
    // waiting. The web page calls it between frames; a platform with threads never queues.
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
    std::deque<std::function<bool()>> queued_;  // main thread only; without threads
    bool threads_;
};

}  // namespace engine
