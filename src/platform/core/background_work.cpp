#include "platform/core/background_work.h"

#include <utility>

namespace engine {

void BackgroundWork::run(std::function<void()> work) {
    run_in_slices([work = std::move(work)] {
        work();
        return true;
    });
}

void BackgroundWork::run_in_slices(std::function<bool()> slice) {
    bool all_done;
    {
        std::lock_guard lock(mutex_);
        all_done = outstanding_ == 0;
        ++outstanding_;
    }
    // Workers of earlier work that has all finished only have their exit left: join them now, so
    // the list does not grow with every request.
    if (all_done) join_all();
    if (!threads_) {
        queued_.push_back(std::move(slice));
        return;
    }
    try {
        workers_.emplace_back([this, slice = std::move(slice)] {
            while (!slice()) {
            }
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
    // Only the work waiting now: work it queues, and a slice's next turn, wait for the next call.
    for (std::size_t turns = queued_.size(); turns > 0; --turns) {
        std::function<bool()> work = std::move(queued_.front());
        queued_.pop_front();
        if (work()) {
            finished();
        } else {
            queued_.push_back(std::move(work));
        }
    }
    return true;
}

void BackgroundWork::wait_idle() {
    while (run_queued()) {
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return outstanding_ == 0; });
}

int BackgroundWork::outstanding() {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

void BackgroundWork::join_all() {
    // Queued work ends as a joined worker would: done.
    while (run_queued()) {
    }
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
}

}  // namespace engine
