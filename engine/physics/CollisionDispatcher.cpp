#include "engine/physics/CollisionDispatcher.h"

#include "engine/physics/BoxBoxContact.h"
#include "engine/physics/Prefetch.h"

namespace engine {

namespace {

const btCollisionObject* Body(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

}  // namespace

void CollisionDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                    const btDispatcherInfo& info, btDispatcher* dispatcher) {
    // Bullet's walk calls the near callback on each pair in the array's order and removes none
    // (the callback only collides); a sorted walk is left to Bullet.
    if (info.m_deterministicOverlappingPairs) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
        return;
    }
    btBroadphasePair* pairs = pairCache->getOverlappingPairArrayPtr();
    const int count = pairCache->getNumOverlappingPairs();
    const btNearCallback nearCallback = getNearCallback();
    // Each stage reads what the one before fetched.
    constexpr int kProxies = 20;
    constexpr int kBodies = 12;
    constexpr int kShapes = 6;
    constexpr int kManifolds = 6;
    for (int i = 0; i < count; ++i) {
        if (i + kProxies < count) {
            Prefetch(pairs[i + kProxies].m_pProxy0, sizeof(btBroadphaseProxy));
            Prefetch(pairs[i + kProxies].m_pProxy1, sizeof(btBroadphaseProxy));
        }
        if (i + kBodies < count) {
            const btBroadphasePair& pair = pairs[i + kBodies];
            Prefetch(Body(pair.m_pProxy0), sizeof(btCollisionObject));
            Prefetch(Body(pair.m_pProxy1), sizeof(btCollisionObject));
            if (pair.m_algorithm != nullptr) Prefetch(pair.m_algorithm, 64);
        }
        if (i + kShapes < count) {
            const btBroadphasePair& pair = pairs[i + kShapes];
            Prefetch(Body(pair.m_pProxy0)->getCollisionShape(), 64);
            Prefetch(Body(pair.m_pProxy1)->getCollisionShape(), 64);
        }
        if (i + kManifolds < count) {
            // A box pair's points are read and rewritten in place.
            const btPersistentManifold* manifold = BoxPairManifold(pairs[i + kManifolds].m_algorithm);
            if (manifold != nullptr) Prefetch(manifold, sizeof(btPersistentManifold));
        }
        nearCallback(pairs[i], *this, info);
    }
}

}  // namespace engine
