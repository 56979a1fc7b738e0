#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref can point at: objects and components. The token dies with the owner,
// so every Ref to it reads empty from then on.
class Tracked {
  public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    std::weak_ptr<void> tracker() const { return alive_; }

  protected:
    ~Tracked() = default;

  private:
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// A non-owning reference that never dangles: after its target is destroyed it reads as empty.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) alive_ = target->tracker();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return ptr_ && !alive_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> alive_;
};

}  // namespace engine
