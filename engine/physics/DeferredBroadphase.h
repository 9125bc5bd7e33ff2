#pragma once

#include <vector>

#include "engine/physics/Bullet.h"
#include "engine/physics/PairCache.h"

namespace engine {

/// Holds the broadphase's pair cache, as a base so that it is made before the broadphase and
/// outlives it.
struct PairCacheHolder {
    PairCache pairs;
};

/// Bullet's dynamic-tree broadphase, with new proxies entering its trees in batches.
///
/// Bullet inserts each new proxy into its tree at once, descending by proximity without
/// rebalancing; boxes registered one by one in grid order (a level's sculpture as it loads)
/// make that tree a chain as deep as the grid is wide, so a load and every later insertion,
/// removal and query grow with the square root of the count on top of the count. Here a new
/// proxy waits (bounds kept, no tree node) until the trees are next read (a step, a ray or box
/// query); the waiting ones then enter in a scattered order, which keeps the tree balanced, and
/// look for their pairs exactly as Bullet's own insertion would. Ids, stages and pair rules are
/// Bullet's, so what pairs and what queries find is unchanged.
class DeferredBroadphase final : private PairCacheHolder, public btDbvtBroadphase {
public:
    DeferredBroadphase() : btDbvtBroadphase(&pairs) {}
    ~DeferredBroadphase() override;
    DeferredBroadphase(const DeferredBroadphase&) = delete;
    DeferredBroadphase& operator=(const DeferredBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

    /// Puts the waiting proxies into the trees and finds their pairs.
    void Flush();
    /// Proxies waiting for their tree node (destroyed ones included until the next flush).
    std::size_t PendingCount() const { return pending_.size(); }

private:
    /// Offers the proxy every leaf of `tree` its bounds overlap, as Bullet's searches after an
    /// insertion or a move do.
    void FindPairs(const btDbvt& tree, btDbvtProxy& proxy);

    /// Waiting proxies, in creation order. One destroyed while waiting stays here, marked, and
    /// is freed by the next flush: finding it would cost a search.
    std::vector<btDbvtProxy*> pending_;
    std::vector<std::size_t> order_;
    std::vector<const btDbvtNode*> stack_;  ///< FindPairs', kept for its capacity
};

}  // namespace engine
