#pragma once

#include "engine/physics/Bullet.h"

namespace engine {

/// Up to four contact points of two boxes, in Bullet's manifold terms: the normal points from B
/// to A, each point lies on B's surface, and a depth below zero is a penetration (above zero, a
/// gap still within the margin).
struct BoxContacts {
    btVector3 normalOnB{0, 0, 0};
    btVector3 pointOnB[4];
    btScalar depth[4] = {0, 0, 0, 0};
    int count = 0;
};

/// The contact of two boxes by the separating-axis test: none once any axis separates them by
/// more than `margin`; on a face axis, the other box's face clipped to the reference face (at
/// most 4 points, only those within the margin, so an edge resting on a face gives 2); on an
/// edge-edge axis, one point.
void CollideBoxes(const btTransform& poseA, const btVector3& halfA, const btTransform& poseB,
                  const btVector3& halfB, btScalar margin, BoxContacts& out);

/// Box-box pairs through CollideBoxes: each step the pair's manifold is replaced by the fresh
/// points (impulses carried over from the nearest old point, for warm starting), instead of
/// Bullet's general path, which merges each new point into the cache and keeps old points until
/// they drift out of range.
class BoxBoxCreateFunc final : public btCollisionAlgorithmCreateFunc {
public:
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

/// The manifold of a box pair's algorithm from BoxBoxCreateFunc, or null (another algorithm, or a
/// pair that holds none): for fetching it ahead of the pair.
const btPersistentManifold* BoxPairManifold(const btCollisionAlgorithm* algorithm);

/// The dispatcher's near callback, with box pairs handed straight to BoxBoxCreateFunc's algorithm:
/// Bullet's own builds a contact result for every pair, which that algorithm never reads. Every
/// other pair, and every query that is not discrete, goes to Bullet's. Install it only on a
/// dispatcher whose box pairs BoxBoxCreateFunc makes.
void BoxNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

}  // namespace engine
