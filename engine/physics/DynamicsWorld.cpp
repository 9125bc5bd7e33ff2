/*
 * Replaces steps of Bullet's simulation with loops that prefetch bodies ahead, leave out sweeping
 * when nothing asks for it, and solve contacts island by island. The solving step gathers the
 * manifolds that need a response, sorts them by island number and walks them side by side with the
 * union-find's elements. With batching on, SolveIsland collects what that walk gives it, and
 * SolveBatch hands the collection to the solver and empties it. The arrays are members emptied by
 * resize(0), so they keep their memory between steps.
 */
#include "engine/physics/DynamicsWorld.h"

#include "engine/physics/Prefetch.h"

namespace engine {

namespace {

/// Bullet's island of a manifold: its first body's, or the second's when the first is in none.
int IslandOf(const btPersistentManifold& manifold) {
    const int first = manifold.getBody0()->getIslandTag();
    // With tags -1 and 7 the manifold goes to island 7.
    return first >= 0 ? first : manifold.getBody1()->getIslandTag();
}

// Manifolds of one island compare equal and the quicksort is not stable, so their order depends on
// the starting order and on the sort itself. Changing either changes the order in which contacts
// are solved.
struct ByIsland {
    bool operator()(const auto& a, const auto& b) const { return a.island < b.island; }
};

}  // namespace

void DynamicsWorld::updateAabbs() {
    const int count = m_collisionObjects.size();
    for (int i = 0; i < count; ++i) {
        // Two distances, because the shape and proxy pointers have to be read out of the object
        // itself. Object 8 is requested at i = 0 and read at i = 4 to request what it points to,
        // and all of it is used at i = 8.
        if (i + 8 < count) Prefetch(m_collisionObjects[i + 8], sizeof(btCollisionObject));
        if (i + 4 < count) {
            const btCollisionObject* ahead = m_collisionObjects[i + 4];
            if (m_forceUpdateAllAabbs || ahead->isActive()) {
                Prefetch(ahead->getCollisionShape(), 64);
                Prefetch(ahead->getBroadphaseHandle(), sizeof(btBroadphaseProxy));
            }
        }
        btCollisionObject* object = m_collisionObjects[i];
        if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
    }
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    const int count = m_nonStaticRigidBodies.size();
    for (int i = 0; i < count; ++i) {
        if (i + 4 < count) Prefetch(m_nonStaticRigidBodies[i + 4], sizeof(btRigidBody));
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // The velocities are integrated by the solver, not here.
        body->applyDamping(timeStep);
        // The predicted pose goes into the interpolation transform; the world transform stays
        // where it is until the bodies are really moved.
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    bool swept = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // A fraction of 1 lets the body make its whole motion. The loop does not stop at the first
        // sweeping body, since the ones after it need this reset too.
        body->setHitFraction(1);
        swept = swept || body->getCcdSquareMotionThreshold() != 0;
    }
    if (swept && getDispatchInfo().m_useContinuous) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    // Predictive contacts left from the step before must still go, or the solver would meet them
    // again.
    releasePredictiveContacts();
}

bool DynamicsWorld::HasKinematicBody() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->isKinematicObject()) return true;
    return false;
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    // The path below passes the solver no constraints at all, so a world with even one joint
    // cannot take it.
    if (getNumConstraints() > 0 || !islands.getSplitIslands() ||
        getDispatchInfo().m_deterministicOverlappingPairs || HasKinematicBody()) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    btDispatcher& dispatcher = *getDispatcher();
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), dispatcher.getNumManifolds());
    batchBodies_.resize(0);
    batchManifolds_.resize(0);

    // Bullet's: the sleeping states of the islands (and a list of manifolds not used here).
    islands.buildIslands(&dispatcher, this);
    // That list again, as Bullet makes it: what touches a body awake and needs a response.
    islandManifolds_.resize(0);
    // Has to follow buildIslands, which settles the activation states and island tags read here.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const bool awake = (a != nullptr && a->getActivationState() != ISLAND_SLEEPING) ||
                           (b != nullptr && b->getActivationState() != ISLAND_SLEEPING);
        if (awake && dispatcher.needsResponse(a, b))
            islandManifolds_.push_back(IslandManifold{IslandOf(*manifold), manifold});
    }
    islandManifolds_.quickSort(ByIsland{});
    const int manifoldCount = islandManifolds_.size();
    // The solver takes a plain array of manifold pointers, so they are copied out in sorted order
    // and each island's share is one unbroken run.
    sortedManifolds_.resize(manifoldCount);
    for (int i = 0; i < manifoldCount; ++i) sortedManifolds_[i] = islandManifolds_[i].manifold;

    // Bullet's walk over the islands: every island with an awake body goes to the solver with its
    // manifolds.
    btUnionFind& find = islands.getUnionFind();
    const int elements = find.getNumElements();
    btCollisionObjectArray& objects = getCollisionObjectArray();
    int startManifold = 0;
    int endManifold = 1;
    // Elements of an island lie next to each other in ascending order, and m_sz holds the index of
    // the collision object here.
    for (int start = 0, end = 0; start < elements; start = end) {
        const int island = find.getElement(start).m_id;
        bool sleeping = true;
        for (end = start; end < elements && find.getElement(end).m_id == island; ++end) {
            btCollisionObject* object = objects[find.getElement(end).m_sz];
            islandBodies_.push_back(object);
            if (object->isActive()) sleeping = false;
        }
        int count = 0;
        btPersistentManifold** first = nullptr;
        // Both sequences ascend, so one cursor is enough. With manifold islands 2, 2, 5, island 2
        // takes places 0 and 1, island 3 sees the 5 and takes none, and island 5 takes place 2.
        if (startManifold < manifoldCount && islandManifolds_[startManifold].island == island) {
            first = &sortedManifolds_[startManifold];
            for (endManifold = startManifold + 1;
                 endManifold < manifoldCount && islandManifolds_[endManifold].island == island;
                 ++endManifold) {
            }
            count = endManifold - startManifold;
        }
        // The body list is never empty here, as the element at start always matches its own
        // island. A sleeping island is not solved, but the cursor still moves past its manifolds.
        if (!sleeping) SolveIsland(&islandBodies_[0], islandBodies_.size(), first, count, info);
        if (count > 0) startManifold = endManifold;
        islandBodies_.resize(0);
    }
    // Islands still waiting below the batch size are solved here, before allSolved ends the
    // solver's step.
    SolveBatch(info);
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

void DynamicsWorld::SolveIsland(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
                                int manifoldCount, const btContactSolverInfo& info) {
    if (info.m_minimumSolverBatchSize <= 1) {
        m_constraintSolver->solveGroup(bodies, bodyCount, manifolds, manifoldCount, nullptr, 0, info,
                                       m_debugDrawer, getDispatcher());
        return;
    }
    for (int i = 0; i < bodyCount; ++i) batchBodies_.push_back(bodies[i]);
    for (int i = 0; i < manifoldCount; ++i) batchManifolds_.push_back(manifolds[i]);
    // Strictly more: with a minimum of 128, a batch of 128 manifolds keeps waiting and one of 129
    // is solved. Whole islands are added before the test, so none is split between batches.
    if (batchManifolds_.size() > info.m_minimumSolverBatchSize) SolveBatch(info);
}

void DynamicsWorld::SolveBatch(const btContactSolverInfo& info) {
    // Null stands in for an empty array, whose first element must not be addressed.
    m_constraintSolver->solveGroup(batchBodies_.size() > 0 ? &batchBodies_[0] : nullptr, batchBodies_.size(),
                                   batchManifolds_.size() > 0 ? &batchManifolds_[0] : nullptr,
                                   batchManifolds_.size(), nullptr, 0, info, m_debugDrawer, getDispatcher());
    batchBodies_.resize(0);
    batchManifolds_.resize(0);
}

}  // namespace engine
