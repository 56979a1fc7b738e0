#include "platform/core/background_work.h"

#include <memory>
#include <thread>
#include <utility>

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

std::mutex BackgroundWork::mutex_;
std::condition_variable BackgroundWork::idle_;
int BackgroundWork::outstanding_ = 0;

BackgroundWork::Ticket& BackgroundWork::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        release();
        held_ = other.held_;
        other.held_ = false;
    }
    return *this;
}

void BackgroundWork::Ticket::release() {
    if (!held_) return;
    held_ = false;
    std::lock_guard lock(mutex_);
    if (--outstanding_ == 0) idle_.notify_all();
}

BackgroundWork::Ticket BackgroundWork::begin() {
    std::lock_guard lock(mutex_);
    ++outstanding_;
    Ticket t;
    t.held_ = true;
    return t;
}

std::deque<std::function<void()>>& BackgroundWork::queue() {
    static std::deque<std::function<void()>> tasks;  // main thread only
    return tasks;
}

void BackgroundWork::launch(std::function<void()> task) {
    auto run = [task = std::move(task), ticket = std::make_shared<Ticket>(begin())] {
        task();
        ticket->release();
    };
    if constexpr (kThreads)
        std::thread(std::move(run)).detach();
    else
        queue().push_back(std::move(run));
}

bool BackgroundWork::run_queued() {
    if (queue().empty()) return false;
    while (!queue().empty()) {
        auto task = std::move(queue().front());
        queue().pop_front();
        task();
    }
    return true;
}

void BackgroundWork::wait_idle() {
    run_queued();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [] { return outstanding_ == 0; });
}

int BackgroundWork::outstanding() {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

}  // namespace engine
