/*
 * Runs delayed calls and coroutine sequences for components, against the clock that the caller
 * passes to each frame step. Calls wait in a map sorted by due time. Sequences are advanced by
 * resume(), which has arm() note when the next wait may end. Stopping a sequence only marks it.
 * compact() destroys marked coroutines later, once passes_ shows that no loop or resume is still
 * using the list.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"

namespace engine {

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::call_later(Component& owner, std::function<void()> call, double due) {
    // The id breaks ties and keeps keys unique: two calls due at 2.0 with ids 4 and 5 both stay in
    // the map and run in that order.
    calls_.emplace(std::make_pair(due, next_call_id_++),
                   Call{&owner, owner.tracker(), std::move(call)});
}

void Scheduler::cancel_calls(const Component& owner) {
    std::erase_if(calls_, [&](const auto& entry) { return entry.second.owner == &owner; });
}

void Scheduler::run_due_calls(const Clock& clock) {
    // Calls made while this step runs wait for the next frame, even when already due.
    const std::uint64_t made_before = next_call_id_;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->first.first > clock.time) break;
        // If next_call_id_ was 7 on entry, ids 0 to 6 may run now, and a call numbered 7 that one
        // of them makes is stepped over.
        if (it->first.second >= made_before) {
            ++it;
            continue;
        }
        // Moved out and erased before it runs, so the call can cancel its owner's entries or clear
        // the map without destroying the function being executed.
        Call call = std::move(it->second);
        calls_.erase(it);
        if (!call.alive.expired()) call.call();
        // The call may have cancelled or added entries: start again from the earliest.
        it = calls_.begin();
    }
}

void Scheduler::start(Component& owner, Sequence sequence, const Clock& clock) {
    auto handle = sequence.release();
    if (!handle) return;
    // Each record has its own heap allocation, so the reference held during a resume stays valid
    // when that sequence starts another and the vector grows.
    sequences_.push_back(std::make_unique<Running>(Running{&owner, owner.tracker(), handle}));
    Running& r = *sequences_.back();
    ++passes_;
    // The first stretch runs here, up to the first wait. The raised passes_ keeps a nested stop()
    // or clear() from freeing r meanwhile.
    bool alive = resume(r, clock);
    --passes_;
    if (!alive) compact();
}

bool Scheduler::resume(Running& r, const Clock& clock) {
    if (r.stop_requested || r.alive.expired() || !r.handle) {
        r.stop_requested = true;
        return false;
    }
    r.in_resume = true;
    r.handle.resume();
    r.in_resume = false;
    // The coroutine may have stopped its own owner while running. Either way it is only marked
    // here, and compact() frees it.
    if (r.stop_requested || r.handle.done()) {
        r.stop_requested = true;
        return false;
    }
    arm(r, clock);
    return true;
}

void Scheduler::arm(Running& r, const Clock& clock) {
    const SequenceWait& w = r.handle.promise().wait;
    // A wait of 0.5 seconds begun in frame 10 at time 2.0 can end from frame 11 on, once the time
    // reaches 2.5.
    r.resume_frame = clock.frame + 1;
    r.resume_at = w.kind == SequenceWait::Kind::Seconds       ? clock.time + w.seconds
                  : w.kind == SequenceWait::Kind::RealSeconds ? clock.unscaled_time + w.seconds
                                                              : 0;
}

void Scheduler::run_sequences(const Clock& clock) {
    ++passes_;
    // Sequences started during the pass are appended beyond this count, so they are first looked
    // at in the next pass.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = *sequences_[i];
        if (r.stop_requested) continue;
        const SequenceWait& w = r.handle.promise().wait;
        bool due = false;
        switch (w.kind) {
            // A wait never ends in the frame that began it, as with a zero-second wait.
            case SequenceWait::Kind::Seconds:
                due = clock.frame >= r.resume_frame && clock.time >= r.resume_at;
                break;
            case SequenceWait::Kind::RealSeconds:
                due = clock.frame >= r.resume_frame && clock.unscaled_time >= r.resume_at;
                break;
            case SequenceWait::Kind::NextFrame:
            case SequenceWait::Kind::None:
                due = clock.frame >= r.resume_frame;
                break;
            case SequenceWait::Kind::EndOfFrame:
                due = false;
                break;
        }
        if (due) resume(r, clock);
    }
    --passes_;
    compact();
}

void Scheduler::run_end_of_frame(const Clock& clock) {
    ++passes_;
    // Each index is visited once, so a sequence that waits for the end of the frame again stays
    // suspended until the next call.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = *sequences_[i];
        // A wait begun between frames (a button pressed by automation) ends with the next frame.
        if (!r.stop_requested && r.handle.promise().wait.kind == SequenceWait::Kind::EndOfFrame &&
            r.resume_frame <= clock.frame + 1)
            resume(r, clock);
    }
    --passes_;
    compact();
}

void Scheduler::stop(const Component& owner) {
    for (auto& r : sequences_)
        if (r->owner == &owner) r->stop_requested = true;
    compact();
}

std::size_t Scheduler::running_sequences() const {
    return static_cast<std::size_t>(std::count_if(
        sequences_.begin(), sequences_.end(), [](const auto& r) { return !r->stop_requested; }));
}

void Scheduler::compact() {
    if (passes_ > 0) return;  // a pass is walking the list; it compacts when it ends
    std::erase_if(sequences_, [](const std::unique_ptr<Running>& r) {
        // Destroying a coroutine while it is executing is undefined behaviour, so one still inside
        // resume() stays in the list.
        if (!r->stop_requested || r->in_resume) return false;
        if (r->handle) r->handle.destroy();
        return true;
    });
}

void Scheduler::clear() {
    calls_.clear();
    // During a pass the marks alone keep sequences from resuming, and the pass's own compact()
    // removes them.
    for (auto& r : sequences_) r->stop_requested = true;
    compact();
}

}  // namespace engine
