#pragma once

#include <vector>

#include "engine/physics/Bullet.h"

namespace engine {

/// Bullet's hashed pair cache, with the pairs of a proxy that leaves found by one tight pass.
///
/// Removing a collision object makes Bullet walk every pair twice through a callback: once to
/// free the proxy's collision algorithms, once to remove its pairs. Here the first walk notes
/// where the proxy's pairs are and the second reuses that. Pairs are freed and removed in the
/// order Bullet's walks would meet them, so the pair array, the algorithm pool and the
/// dispatcher's manifolds end as Bullet leaves them.
class PairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    /// Notes the places of the proxy's pairs in the pair array, lowest first.
    void Find(const btBroadphaseProxy* proxy);

    std::vector<int> found_;
    const btBroadphaseProxy* foundFor_ = nullptr;
    unsigned changes_ = 0;     ///< adds and removals so far
    unsigned foundAfter_ = 0;  ///< changes_ when found_ was taken
};

}  // namespace engine
