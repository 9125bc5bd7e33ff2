#pragma once

#include "engine/physics/Bullet.h"

namespace engine {

/// Bullet's dynamics world, with two of its steps done for less:
/// - Each step Bullet integrates every moving body once more than it needs to, only to compare the
///   motion with the body's sweep threshold; the game's bodies have no threshold, so that
///   integration is skipped and what it leaves behind (the hit fractions) is set directly.
/// - Before solving, Bullet sorts the touching manifolds by island with a quicksort whose every
///   comparison reads both manifolds' bodies. Here each manifold's island is read once and the
///   same quicksort runs on the numbers, so the order (and everything the solver does after) is
///   Bullet's. The islands are then handed to the solver in batches as Bullet's own callback does.
/// A world with joints, kinematic bodies, sweeping bodies or Bullet's deterministic pair order
/// gets Bullet's own code for the step concerned.
/// Bullet's walks over the bodies for their bounds and their motion do what Bullet's do, in its
/// order, but fetch each body a few ahead: the bodies lie scattered, and a heap's are too many to
/// stay cached from one walk to the next.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void solveConstraints(btContactSolverInfo& info) override;

private:
    /// A manifold with the island Bullet's sort reads from its bodies.
    struct IslandManifold {
        int island;
        btPersistentManifold* manifold;
    };

    /// Whether a body is kinematic to Bullet, whose contacts wake what they touch.
    bool HasKinematicBody() const;
    /// Bullet's island callback for a world without joints: islands gathered into batches.
    void SolveIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
                     int manifoldCount, const btContactSolverInfo& info);
    void SolveBatch(const btContactSolverInfo& info);

    btAlignedObjectArray<IslandManifold> islandManifolds_;
    btAlignedObjectArray<btPersistentManifold*> sortedManifolds_;
    btAlignedObjectArray<btCollisionObject*> islandBodies_;
    btAlignedObjectArray<btCollisionObject*> batchBodies_;
    btAlignedObjectArray<btPersistentManifold*> batchManifolds_;
};

}  // namespace engine
