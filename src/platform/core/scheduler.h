#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/sequence.h"

namespace engine {

class Component;

// Delayed calls and timed sequences. Both belong to a component and die with it; delayed calls
// run in due order (ties in the order they were made), sequences in the order they started.
class Scheduler {
  public:
    ~Scheduler();

    void call_later(Component& owner, std::function<void()> call, double due_game_time);
    void cancel_calls(const Component& owner);
    std::size_t pending_calls() const { return calls_.size(); }

    void start(Component& owner, Sequence sequence, const Clock& clock);
    void stop(const Component& owner);
    std::size_t running_sequences() const;

    // Frame steps.
    void run_due_calls(const Clock& clock);
    void run_sequences(const Clock& clock);
    void run_end_of_frame(const Clock& clock);

    // Scene unload: every call and sequence ends.
    void clear();

  private:
    struct Call {
        const Component* owner;
        std::weak_ptr<void> alive;
        std::function<void()> call;
    };
    struct Running {
        const Component* owner;
        std::weak_ptr<void> alive;
        Sequence::Handle handle;
        double resume_at = 0;
        std::uint64_t resume_frame = 0;
        bool stop_requested = false;
        bool in_resume = false;
    };
    // Resumes one sequence and records its next wait; false when it finished or was stopped.
    bool resume(Running& r, const Clock& clock);
    void arm(Running& r, const Clock& clock);
    void compact();

    std::uint64_t next_call_id_ = 0;
    std::map<std::pair<double, std::uint64_t>, Call> calls_;
    std::vector<std::unique_ptr<Running>> sequences_;
    int passes_ = 0;
};

}  // namespace engine
