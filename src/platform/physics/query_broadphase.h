#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Bullet's two-tree broadphase, with narrower ways to answer the queries that traffic and walkers
// ask many times a step. Inside a Scope a query visits fewer proxies than the trees hold but
// gives its callback every proxy the trees would have given it that the callback can accept,
// each once: the same candidates, so the same answer, in another order (no answer of a scoped
// query may depend on the order: a nearest distance or a set of contacts, not which of two
// equally near things came first).
//
// - Bodies: only rigid bodies (few, and they move): for callbacks that take nothing else.
// - Solids: rigid bodies, and of the rest only what a query of the default filter group can see
//   (still scenery; triggers are filtered out of such queries by their masks). Still scenery
//   seldom changes, so for each `key` (the one who looks, e.g. a car) the broadphase keeps a box
//   around its last look that held no scenery: a look inside that box needs no walk of the trees.
//   Any scenery added, or grown or moved beyond its old bounds, forgets every such box.
//
// A proxy's filter mask is read as it is: the world never changes one in place (it builds the
// object anew), so a trigger moving about never forgets the boxes.
class QueryBroadphase : public btDbvtBroadphase {
  public:
    enum class Kind { All, Bodies, Solids };

    // Narrows the queries of `broadphase` while it lives (none nested).
    class Scope {
      public:
        Scope(QueryBroadphase* broadphase, Kind kind, const void* key = nullptr);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        QueryBroadphase* broadphase_;
    };

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;

  private:
    static bool is_body(const btBroadphaseProxy* proxy);
    // Non-body proxies a default-group query may see.
    static bool seen_by_solid_queries(const btBroadphaseProxy* proxy);
    static bool box_of_line(const btVector3& from, const btVector3& to,
                            const btBroadphaseRayCallback& ray, const btVector3& aabbMin,
                            const btVector3& aabbMax, btDbvtVolume& out);
    static std::size_t slot_of(const void* key);
    // Whether some scenery's leaf reaches into `box`.
    bool scenery_in(const btDbvtVolume& box);
    // A box around `segment` that holds no scenery, or false when even `segment` holds some.
    bool clear_box_around(const btDbvtVolume& segment, btDbvtVolume& out);

    Kind kind_ = Kind::All;
    const void* key_ = nullptr;
    std::vector<btDbvtProxy*> bodies_;
    std::uint64_t scenery_version_ = 1;
    struct ClearBox {
        const void* key = nullptr;
        std::uint64_t version = 0;
        btDbvtVolume box;
    };
    static constexpr int kSlotBits = 8;
    std::array<ClearBox, std::size_t{1} << kSlotBits> clear_{};
    std::vector<const btDbvtNode*> stack_;
};

}  // namespace engine
