#pragma once

#include "engine/physics/Bullet.h"

namespace engine {

/// Bullet's collision dispatcher, with the step's pairs walked in their order as Bullet walks
/// them, but with what each pair reads (its proxies, bodies, shapes and algorithm, scattered over
/// Bullet's pools) fetched a few pairs ahead: the walk otherwise waits on memory at every pair.
class CollisionDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
};

}  // namespace engine
