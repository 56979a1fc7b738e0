#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// What a suspended timed sequence waits for. The scheduler reads it to decide when to resume.
struct SequenceWait {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame };
    Kind kind = Kind::None;
    double seconds = 0;
};

// A timed sequence: a coroutine owned by the scheduler and tied to the component that started it.
//   engine::Sequence Blink() { co_await engine::wait_seconds{3}; ...; co_await
//   engine::next_frame{}; }
class Sequence {
  public:
    struct promise_type {
        SequenceWait wait;
        Sequence get_return_object() {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time (stands still while the time scale is 0).
struct wait_seconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{SequenceWait::Kind::Seconds, seconds}};
    }
};
// Waits this many seconds of real time, whatever the time scale.
struct wait_real_seconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{SequenceWait::Kind::RealSeconds, seconds}};
    }
};
// Resumes after the updates of the next frame.
struct next_frame {
    detail::WaitAwaiter operator co_await() const { return {{SequenceWait::Kind::NextFrame, 0}}; }
};
// Resumes at the end of the current frame, after every update and delayed call.
struct end_of_frame {
    detail::WaitAwaiter operator co_await() const { return {{SequenceWait::Kind::EndOfFrame, 0}}; }
};

}  // namespace engine
