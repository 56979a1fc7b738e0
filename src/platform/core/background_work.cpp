#include "platform/core/background_work.h"

#include <utility>

namespace engine {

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

void BackgroundWork::wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return outstanding_ == 0; });
}

int BackgroundWork::outstanding() {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

void BackgroundWork::join_all() {
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
}

}  // namespace engine
