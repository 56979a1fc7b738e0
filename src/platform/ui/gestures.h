#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

// The way a swipe points on the screen, as a finger sees it: Up is towards the top of the screen.
enum class SwipeDirection { None, Left, Right, Up, Down, Other };

// One swipe report. Positions are screen pixels (origin top-left, y down).
struct Gesture {
    Vec2 start_position;  // where the finger went down
    Vec2 position;        // where it is now
    Vec2 delta_position;  // since the previous report of this swipe
    SwipeDirection swipe = SwipeDirection::None;
    float swipe_length = 0;  // distance from start_position, in screen pixels
};

// Turns the pointer into swipes. A swipe starts once a held pointer has moved more than
// kSwipeStartDistance reference-canvas pixels from where it went down (a shorter motion is a tap,
// the jitter of a resting finger included); it is reported on every frame while the pointer stays
// down, moving or not, and ends when the pointer is lifted. Every subscriber hears every report.
//
// The direction is that of the finger's whole way since it went down: within 35 degrees of an
// axis it is that axis, in between it is Other.
class GestureDetector : public InputSystem {
  public:
    static constexpr float kSwipeStartDistance = 16;
    static constexpr float kAxisTolerance = 35;  // degrees either side of an axis

    struct Handlers {
        std::function<void(const Gesture&)> on_swipe_start;
        std::function<void(const Gesture&)> on_swipe;
        std::function<void(const Gesture&)> on_swipe_end;
    };

  private:
    struct Entry {
        unsigned id;
        std::weak_ptr<void> owner;
        bool owned;
        Handlers handlers;
    };
    using Entries = std::vector<Entry>;

  public:
    // The handlers stay subscribed while their handle lives: a component keeps it as a member, so
    // its handlers go with it. Moving the handle moves the subscription; reset() ends it.
    class Subscription {
      public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }
        void reset();
        explicit operator bool() const { return id_ != 0 && !entries_.expired(); }

      private:
        friend class GestureDetector;
        Subscription(std::weak_ptr<Entries> entries, unsigned id)
            : entries_(std::move(entries)), id_(id) {}
        std::weak_ptr<Entries> entries_;
        unsigned id_ = 0;
    };

    // Handlers may subscribe and unsubscribe (themselves or others) while a report is delivered;
    // a handler removed during a report is not called for it any more. With an owner, the
    // handlers are also never called once the owner is destroyed, wherever the handle went.
    [[nodiscard]] Subscription subscribe(Handlers handlers);
    [[nodiscard]] Subscription subscribe(const Tracked& owner, Handlers handlers);
    void unsubscribe(Subscription& subscription) { subscription.reset(); }
    std::size_t subscribers() const { return entries_->size(); }

    bool swiping() const { return swiping_; }
    static SwipeDirection direction_of(Vec2 screen_delta);

    void process(Engine& engine, const Input& input) override;

  private:
    enum class Kind { Start, Swipe, End };
    void report(Kind kind, Vec2 position);

    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
    unsigned next_id_ = 1;
    bool down_ = false;
    bool swiping_ = false;
    Vec2 start_{};
    Vec2 last_reported_{};
};

}  // namespace engine
