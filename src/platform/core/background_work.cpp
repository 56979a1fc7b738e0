#include "platform/core/background_work.h"

#include <utility>

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;  // a web page served without cross-origin isolation
#else
constexpr bool kThreads = true;
#endif
}  // namespace

void BackgroundWork::run(std::function<void()> work) {
    bool all_done;
    {
        std::lock_guard lock(mutex_);
        all_done = outstanding_ == 0;
        ++outstanding_;
    }
    // Workers of earlier work that has all finished only have their exit left: join them now, so
    // the list does not grow with every request.
    if (all_done) join_all();
    if constexpr (!kThreads) {
        queued_.push_back(std::move(work));
        return;
    }
    try {
        workers_.emplace_back([this, work = std::move(work)] {
            work();
            finished();
        });
    } catch (...) {
        finished();
        throw;
    }
}

void BackgroundWork::finished() {
    std::lock_guard lock(mutex_);
    if (--outstanding_ == 0) idle_.notify_all();
}

bool BackgroundWork::run_queued() {
    if (queued_.empty()) return false;
    while (!queued_.empty()) {
        std::function<void()> work = std::move(queued_.front());
        queued_.pop_front();
        work();
        finished();
    }
    return true;
}

void BackgroundWork::wait_idle() {
    run_queued();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return outstanding_ == 0; });
}

int BackgroundWork::outstanding() {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

void BackgroundWork::join_all() {
    // Queued work ends as a joined worker would: done.
    if constexpr (!kThreads) run_queued();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
}

}  // namespace engine
