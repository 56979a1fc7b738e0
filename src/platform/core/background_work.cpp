#include "platform/core/background_work.h"

namespace engine {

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

void BackgroundWork::wait_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [] { return outstanding_ == 0; });
}

int BackgroundWork::outstanding() {
    std::lock_guard lock(mutex_);
    return outstanding_;
}

}  // namespace engine
