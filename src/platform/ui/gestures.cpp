/*
 * Turns each frame's pointer events into swipe reports and hands them to the subscribed handlers.
 * Events run in order through a small state machine: a press records the start, a long enough move
 * begins the swipe, a lift ends it. Each report measures from that start and from the previous
 * report. Subscriptions hold only a weak pointer to the shared entry list, so a handle may outlive
 * the detector.
 */
#include "platform/ui/gestures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"

namespace engine {

GestureDetector::Subscription GestureDetector::subscribe(Handlers handlers) {
    unsigned id = next_id_++;
    entries_->push_back({id, {}, false, std::move(handlers)});
    return Subscription(entries_, id);
}

GestureDetector::Subscription GestureDetector::subscribe(const Tracked& owner, Handlers handlers) {
    unsigned id = next_id_++;
    // The flag is needed because an empty weak pointer also counts as expired; without it, entries
    // subscribed without an owner would never be called.
    entries_->push_back({id, owner.tracker(), true, std::move(handlers)});
    return Subscription(entries_, id);
}

GestureDetector::Subscription& GestureDetector::Subscription::operator=(
    Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        entries_ = std::move(other.entries_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void GestureDetector::Subscription::reset() {
    if (auto entries = entries_.lock())
        std::erase_if(*entries, [this](const Entry& e) { return e.id == id_; });
    entries_.reset();
    id_ = 0;
}

SwipeDirection GestureDetector::direction_of(Vec2 d) {
    if (d.x == 0 && d.y == 0) return SwipeDirection::None;
    // Screen y grows downwards; turn it so that up is a positive angle.
    float angle = std::atan2(-d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
    // Angles wrap at 180, so the shorter way round counts: -170 against 180 differs by 350, which
    // becomes 10, and the swipe is Left.
    auto near = [](float a, float axis) {
        float diff = std::fabs(a - axis);
        return std::min(diff, 360.0f - diff) <= kAxisTolerance;
    };
    if (near(angle, 0)) return SwipeDirection::Right;
    if (near(angle, 90)) return SwipeDirection::Up;
    if (near(angle, 180)) return SwipeDirection::Left;
    if (near(angle, -90)) return SwipeDirection::Down;
    return SwipeDirection::Other;
}

void GestureDetector::report(Kind kind, Vec2 position) {
    Gesture g;
    g.start_position = start_;
    g.position = position;
    g.delta_position = position - last_reported_;
    Vec2 way = position - start_;
    g.swipe = direction_of(way);
    g.swipe_length = std::sqrt(way.x * way.x + way.y * way.y);
    last_reported_ = position;
    // Snapshot the ids: handlers may change the list while they run.
    std::vector<unsigned> ids;
    ids.reserve(entries_->size());
    for (const Entry& e : *entries_) ids.push_back(e.id);
    for (unsigned id : ids) {
        auto it = std::find_if(entries_->begin(), entries_->end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == entries_->end() || (it->owned && it->owner.expired())) continue;
        // Copy the handler: the entry may go away while it runs.
        std::function<void(const Gesture&)> handler =
            kind == Kind::Start   ? it->handlers.on_swipe_start
            : kind == Kind::Swipe ? it->handlers.on_swipe
                                  : it->handlers.on_swipe_end;
        if (handler) handler(g);
    }
}

void GestureDetector::process(Engine& engine, const Input& input) {
    // The distance scales with the canvas: at scale 2 a swipe needs more than 32 screen pixels,
    // and exactly 32 is still a tap.
    const float threshold = kSwipeStartDistance * engine.screen().canvas_scale();
    for (const PointerEvent& e : input.pointer_events()) {
        switch (e.type) {
            case PointerEvent::Type::Down:
                if (swiping_) report(Kind::End, e.position);  // a lost lift ends the old swipe
                down_ = true;
                swiping_ = false;
                start_ = e.position;
                break;
            case PointerEvent::Type::Move: {
                if (!down_ || swiping_) break;
                Vec2 way = e.position - start_;
                if (std::sqrt(way.x * way.x + way.y * way.y) > threshold) {
                    swiping_ = true;
                    // Makes the first delta cover the whole way since the press: from (100, 100)
                    // to (120, 100) at scale 1 it is (20, 0).
                    last_reported_ = start_;
                    report(Kind::Start, e.position);
                }
                break;
            }
            case PointerEvent::Type::Up:
                if (swiping_) report(Kind::End, e.position);
                down_ = false;
                swiping_ = false;
                break;
        }
    }
    // Moves within a running swipe are not reported singly; this sends one report per call, also
    // in the call that started the swipe. One that starts and ends within a call gets none.
    if (swiping_ && down_) report(Kind::Swipe, input.pointer_position());
}

}  // namespace engine
