#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// Work the game hands to other threads (the puzzle's hint solver). A ticket is taken on the main
// thread when the work is handed over and released by the worker once its result is in place.
// Headless runs wait between frames until every ticket is back, so a result shows at the same
// frame on every run, as if the work took no time; the windowed game never waits.
class BackgroundWork {
  public:
    class Ticket {
      public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept : held_(other.held_) { other.held_ = false; }
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        ~Ticket() { release(); }
        // Any thread; releasing twice does nothing.
        void release();

      private:
        friend class BackgroundWork;
        bool held_ = false;
    };

    static Ticket begin();
    // Runs `task` away from the frame, holding a ticket until it is done: on a thread of its own,
    // or where the platform gives none (the web page), queued for `run_queued`.
    static void launch(std::function<void()> task);
    // Runs the queued tasks, oldest first, on the calling (main) thread; false when none was
    // waiting. A platform with threads never queues.
    static bool run_queued();
    // Blocks until every ticket has been released (running the queued tasks meanwhile).
    static void wait_idle();
    static int outstanding();

  private:
    static std::deque<std::function<void()>>& queue();
    static std::mutex mutex_;
    static std::condition_variable idle_;
    static int outstanding_;
};

}  // namespace engine
