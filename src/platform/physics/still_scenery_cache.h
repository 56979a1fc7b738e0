#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/colliders.h"

namespace engine {

class Scene;
class SceneObject;

// What the last physics step found of each collider registered with a world, so that a step
// finds what moved among a city's scenery, most of which stands still, without reading it.
//
// A run of pieces last found under one parent that the scene's change stamps say nothing touched
// is passed over whole; otherwise what a piece's pose is made of (its own local pose, its parent
// and the parent's world pose, its shape) is compared with what the last scan found, bit for
// bit, and only a change is handed on. Parts of bodies are synced with their bodies and passed
// over.
class StillSceneryCache {
  public:
    struct Placement {  // an object's local pose, or its parent's world pose
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };
    // A parent of scenery as the scan last found it. Its version goes up whenever its world
    // pose is found changed, so each piece compares one number, not the parent's pose.
    struct ParentSeen {
        Placement pose{};
        std::uint32_t version = 0;
        // The parent it was last found to be: its change stamps may be read while this lives.
        std::weak_ptr<void> alive;
    };
    // The common shapes' keys are read straight from their fields by the scan: a virtual call
    // per piece per step was a good part of its cost.
    enum class ShapeKind : std::uint8_t { Other, Box, Capsule, Sphere };
    struct Entry {
        Collider* collider = nullptr;
        const SceneObject* parent = nullptr;  // the parent it was last synced under
        ParentSeen* seen = nullptr;           // that parent's entry
        std::uint32_t parent_version = 0;     // and that parent's version then
        ShapeKind kind = ShapeKind::Other;
        bool part = false;    // a part of a body's compound shape: synced with its body
        bool synced = false;  // the fields below describe its current Bullet state
        bool trigger = false;
        std::array<float, 4> shape_key{};
        Placement local{};
    };

    static Collider::ShapeKey key_of(const Collider& c, ShapeKind kind);

    // A collider joins; the next scan looks at it.
    void add(Collider& c);
    // Its entry becomes a gap the scan passes over like a body's part, so a scene torn down piece
    // by piece costs each piece a constant; the gaps go once they are half the list, keeping the
    // others in order.
    void remove(Collider& c);
    Entry& entry(const Collider& c) { return entries_[c.slot_]; }
    std::size_t count() const { return entries_.size() - gaps_; }
    // Each registered collider, in registration order.
    std::vector<Collider*> colliders() const;

    // Whether it is a part of a body (synced with the body) or not.
    void set_part(Collider& c, bool part);
    // Its Bullet side changed: the next scan looks at it again.
    void forget(Collider& c);
    // What a scan found of a piece of scenery once its Bullet side agrees with it: its local pose,
    // its parent as the scan saw it (none for a piece at the top), its trigger flag and shape.
    void found(Entry& e, const Placement& local, ParentSeen* parent, bool trigger,
               const Collider::ShapeKey& key);

    // Hands `changed` every piece whose pose, parent, shape, centre or trigger flag may differ
    // from what it was found to be, with its parent as found now.
    void scan(Scene& scene, const std::function<void(Entry&, ParentSeen*)>& changed);

  private:
    static ShapeKind kind_of(const Collider& c);
    // Pieces last found under `parent` (entries from `first` on) need no look when nothing in
    // the parent's subtree or chain changed since the last scan.
    bool untouched(const Entry& first, std::uint64_t since) const;
    // `known` is the parent's entry when the caller has it at hand (entries never move).
    ParentSeen& look_at(const SceneObject& parent, ParentSeen* known);
    void rekey(const Entry& e);
    void close_gaps();
    void find_runs();

    std::vector<Entry> entries_;
    // Beside each entry, what the scan needs to pass over it without reading it: kPassed for a
    // part of a body (synced with its body) or a gap, the parent's address for scenery synced
    // under a parent, kLook for anything else. Eight bytes an entry, so a still city is a short
    // sweep.
    static constexpr std::uintptr_t kLook = 0, kPassed = 1;
    std::vector<std::uintptr_t> scan_keys_;
    std::size_t gaps_ = 0;  // entries of removed colliders (no collider), not yet closed
    // For an entry that starts a run under a parent: the index just past the run. Worked out
    // again only after a key changed (still scenery changes no key).
    std::vector<std::size_t> run_ends_;
    bool runs_stale_ = true;
    std::uint64_t scanned_ = 0;  // the scene's change mark at the last scan
    // By address, for the world's life: a parent destroyed and another made at its address
    // only costs the new one's pieces a second look.
    std::unordered_map<const SceneObject*, ParentSeen> parents_;
};

}  // namespace engine
