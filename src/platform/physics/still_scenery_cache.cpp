/*
 * Keeps a record of the state each collider was last found in, and on a scan hands on the ones
 * that no longer match it. The caller answers through found(), which stores the new state and
 * gives the entry the scan key that lets later scans skip it. Entries and scan keys are parallel
 * arrays, and a collider knows its place in them by slot_, so code that moves an entry must move
 * its key and update slot_ too. A changed key marks the runs stale, and the next scan rebuilds
 * them before skipping by them.
 */
#include "platform/physics/still_scenery_cache.h"

#include <cstring>
#include <typeinfo>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/bullet_math.h"

namespace engine {

namespace {
// Bit for bit: cheaper than float by float, and a value read back unchanged is always the same
// (a NaN included; a -0 written over 0 only costs a second look).
template <class T>
bool same_bits(const T& a, const T& b) {
    // T must have no padding bytes: memcmp would read them, and two equal values could then
    // compare as different.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Compares the exact type, so a class derived from BoxCollider counts as Other and gets its key
// from the virtual shape_key().
StillSceneryCache::ShapeKind StillSceneryCache::kind_of(const Collider& c) {
    const std::type_info& type = typeid(c);
    if (type == typeid(BoxCollider)) return ShapeKind::Box;
    if (type == typeid(CapsuleCollider)) return ShapeKind::Capsule;
    if (type == typeid(SphereCollider)) return ShapeKind::Sphere;
    return ShapeKind::Other;
}

// Each agrees with its collider's shape_key.
Collider::ShapeKey StillSceneryCache::key_of(const Collider& c, ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box: {
            const Vec3 size = static_cast<const BoxCollider&>(c).size();
            return {size.x, size.y, size.z, 0};
        }
        case ShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            return {capsule.radius(), capsule.height(), static_cast<float>(capsule.direction()), 0};
        }
        case ShapeKind::Sphere:
            return {static_cast<const SphereCollider&>(c).radius(), 0, 0, 0};
        case ShapeKind::Other:
            break;
    }
    return c.shape_key();
}

// Growing the list may reallocate it, so an Entry reference must not be held across this call.
void StillSceneryCache::add(Collider& c) {
    c.slot_ = entries_.size();
    entries_.push_back({&c});
    entries_.back().kind = kind_of(c);
    scan_keys_.push_back(kLook);
    runs_stale_ = true;
}

void StillSceneryCache::remove(Collider& c) {
    Entry& gap = entries_[c.slot_];
    gap = Entry{};
    // A gap has no collider, and the kPassed key set with this flag keeps the scan from
    // dereferencing the null pointer.
    gap.part = true;
    scan_keys_[c.slot_] = kPassed;
    runs_stale_ = true;
    // With 5 entries the third removal closes the gaps (6 > 5); with 4, two gaps are still kept (4
    // is not more than 4). Closing moves entries, so references to them do not survive a removal.
    if (++gaps_ * 2 > entries_.size()) close_gaps();
}

std::vector<Collider*> StillSceneryCache::colliders() const {
    std::vector<Collider*> out;
    out.reserve(count());
    for (const Entry& e : entries_)
        if (e.collider) out.push_back(e.collider);
    return out;
}

// Slides the live entries down in place. The write index never passes the read index, so nothing
// is overwritten before it has been read.
void StillSceneryCache::close_gaps() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].collider) continue;
        entries_[kept] = entries_[i];
        scan_keys_[kept] = scan_keys_[i];
        entries_[kept].collider->slot_ = kept;
        ++kept;
    }
    entries_.resize(kept);
    scan_keys_.resize(kept);
    gaps_ = 0;
    runs_stale_ = true;
}

void StillSceneryCache::set_part(Collider& c, bool part) {
    Entry& e = entry(c);
    e.part = part;
    rekey(e);
}

// Clears only the synced flag. A part of a body keeps its kPassed key, so the scan looks at it
// only after set_part() has taken it out of the body.
void StillSceneryCache::forget(Collider& c) {
    Entry& e = entry(c);
    e.synced = false;
    rekey(e);
}

void StillSceneryCache::found(Entry& e, const Placement& local, ParentSeen* parent, bool trigger,
                              const Collider::ShapeKey& key) {
    e.local = local;
    e.parent = e.collider->object().parent();
    e.seen = parent;
    // A piece found at version 3 stops matching once look_at() raises its parent to 4, which is
    // how one moved parent gets all its pieces handed on.
    e.parent_version = parent ? parent->version : 0;
    e.trigger = trigger;
    e.shape_key = key;
    e.synced = true;
    rekey(e);
}

// A synced piece without a parent keeps kLook, as it has no address to group by: each scan
// compares it on its own.
void StillSceneryCache::rekey(const Entry& e) {
    std::uintptr_t key = kLook;
    if (e.part)
        key = kPassed;
    else if (e.synced && e.parent)
        key = reinterpret_cast<std::uintptr_t>(e.parent);
    std::uintptr_t& slot = scan_keys_[e.collider->slot_];
    // An unchanged key leaves the runs valid, so a piece that moves under the same parent does not
    // force find_runs() to run again.
    if (slot == key) return;
    slot = key;
    runs_stale_ = true;
}

void StillSceneryCache::find_runs() {
    // Backwards: a run goes on through parts of bodies to the next entry of its own parent.
    const std::size_t count = scan_keys_.size();
    run_ends_.resize(count);
    std::size_t after = count;  // the first entry after i that is not a part of a body
    // With keys A, passed, A, B the ends of entries 0, 2 and 3 come out as 3, 3 and 4: entry 0
    // takes over the end of entry 2.
    for (std::size_t i = count; i-- > 0;) {
        const std::uintptr_t key = scan_keys_[i];
        if (key != kLook && key != kPassed)
            run_ends_[i] = after < count && scan_keys_[after] == key ? run_ends_[after] : after;
        if (key != kPassed) after = i;
    }
    runs_stale_ = false;
}

bool StillSceneryCache::untouched(const Entry& first, std::uint64_t since) const {
    // Only a piece synced under a parent that still lives: a parent destroyed after its
    // pieces moved elsewhere may have left them with its address until their next look.
    if (!first.synced || !first.seen || first.seen->alive.expired()) return false;
    const SceneObject& parent = *first.parent;
    return !parent.subtree_changed_since(since) &&
           !(parent.parent() && parent.parent()->chain_changed_since(since));
}

StillSceneryCache::ParentSeen& StillSceneryCache::look_at(const SceneObject& parent,
                                                          ParentSeen* known) {
    ParentSeen& seen = known ? *known : parents_[&parent];
    // A new entry's weak pointer counts as expired too, so this covers both a first look and a new
    // parent at a known address.
    if (seen.alive.expired()) seen.alive = parent.tracker();
    const WorldPose p = world_pose(parent);
    const Placement now{p.position, p.rotation, p.scale};
    if (!same_bits(now, seen.pose)) {
        seen.pose = now;
        ++seen.version;
    }
    return seen;
}

void StillSceneryCache::scan(Scene& scene,
                             const std::function<void(Entry&, ParentSeen*)>& changed) {
    // Scenery comes in groups under one parent (the pieces of a block): its pose is worked out
    // once per group.
    const std::uint64_t since = scanned_;
    scanned_ = scene.mark_changes_seen();
    const SceneObject* last_parent = nullptr;
    ParentSeen* seen = nullptr;
    if (runs_stale_) find_runs();
    const std::size_t count = entries_.size();
    // `changed` must not add or remove colliders: the count is fixed and `e` refers into the list.
    // It may call found() on the entry it is given, because a run's end depends only on the keys
    // after it.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uintptr_t key = scan_keys_[i];
        if (key == kPassed) continue;
        Entry& e = entries_[i];
        if (key != kLook && untouched(e, since)) {
            i = run_ends_[i] - 1;  // the whole run
            continue;
        }
        const Collider& c = *e.collider;
        const SceneObject& o = c.object();
        const SceneObject* parent = o.parent();
        if (parent != last_parent) {
            last_parent = parent;
            seen = parent ? &look_at(*parent, parent == e.parent ? e.seen : nullptr) : nullptr;
        }
        // The cheap tests come first, and the shape and pose are read only if they pass. An entry
        // that is not synced goes to `changed` at each scan until found() marks it.
        if (e.synced && c.is_trigger() == e.trigger && parent == e.parent &&
            (!seen || seen->version == e.parent_version) &&
            same_bits(key_of(c, e.kind), e.shape_key) && same_bits(c.center(), c.built_center_) &&
            same_bits(o.local_position(), e.local.position) &&
            same_bits(o.local_rotation(), e.local.rotation) &&
            same_bits(o.local_scale(), e.local.scale))
            continue;
        changed(e, seen);
    }
}

}  // namespace engine
