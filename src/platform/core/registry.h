#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {

class Component;

// What runs or is drawn every frame (cameras, renderers, colliders, updaters) sits in a per-scene,
// per-type registry instead of being found by a scan of every object.
//
// A component class joins by naming the registry it belongs to:
//     class Camera : public Component { public: using registered_as = Camera; ... };
// Every component of that class (and of classes derived from it) is then in
// scene.registry<Camera>() from the moment it is added until it is destroyed, in creation order.
// Membership does not follow activation: users skip members that are not is_active_and_enabled().
// A system that wants only the members that are on (a physics world's bodies, a renderer list)
// keeps its own list from on_enable / on_disable, as RenderWorld does.
class RegistryBase {
  public:
    virtual ~RegistryBase() = default;
    virtual void forget(const std::unordered_set<const Component*>& dead) = 0;
};

template <class T>
class Registry final : public RegistryBase {
  public:
    static std::unique_ptr<RegistryBase> make() { return std::make_unique<Registry<T>>(); }

    void add(T& item) { items_.push_back(&item); }
    void forget(const std::unordered_set<const Component*>& dead) override {
        std::erase_if(items_,
                      [&](T* item) { return dead.count(static_cast<const Component*>(item)) > 0; });
    }

    const std::vector<T*>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

  private:
    std::vector<T*> items_;
};

}  // namespace engine
