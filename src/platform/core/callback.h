#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace engine {

// A call that dies with its owners. Buttons, gesture subscriptions and other registrations keep
// their calls as a Callback, so a call whose owner (a component or an object) has been destroyed
// does nothing instead of reaching freed memory.
//
// Owned: engine::bind(controller, &GameController::Undo) or
// Callback<>({&gameplay, &panel}, [&gameplay, &panel] { ... }): it runs only while every owner
// lives. Unowned (a plain lambda): for calls that capture nothing that can die, such as values
// and Refs.
template <class... Args>
class Callback {
  public:
    using Call = std::function<void(Args...)>;

    Callback() = default;
    template <class F>
    requires(!std::same_as<std::decay_t<F>, Callback> && std::is_invocable_v<F&, Args...>)
        Callback(F call)
        : call_(std::move(call)) {}
    Callback(std::initializer_list<const Tracked*> owners, Call call) : call_(std::move(call)) {
        for (const Tracked* owner : owners)
            if (owner) owners_.push_back(owner->tracker());
    }

    explicit operator bool() const { return static_cast<bool>(call_); }
    // False once an owner is gone (or when there is no call at all).
    bool alive() const {
        if (!call_) return false;
        for (const auto& owner : owners_)
            if (owner.expired()) return false;
        return true;
    }
    // Runs the call while it is alive; says whether it ran.
    bool operator()(Args... args) const {
        if (!alive()) return false;
        call_(std::forward<Args>(args)...);
        return true;
    }

  private:
    Call call_;
    std::vector<std::weak_ptr<void>> owners_;
};

// A member operation of `owner`, as a call that dies with it.
template <class T, class... Args>
Callback<Args...> bind(T& owner, void (T::*operation)(Args...)) {
    T* self = &owner;
    return Callback<Args...>({&owner}, [self, operation](Args... args) {
        (self->*operation)(std::forward<Args>(args)...);
    });
}

// The same with a fixed argument ("Select_Level 3").
template <class T, class A>
Callback<> bind(T& owner, void (T::*operation)(A), std::type_identity_t<A> argument) {
    T* self = &owner;
    return Callback<>({&owner}, [self, operation, argument] { (self->*operation)(argument); });
}

// Any call that uses `owner`, dying with it.
template <class F>
Callback<> bind(const Tracked& owner, F call) {
    return Callback<>({&owner}, std::move(call));
}

}  // namespace engine
