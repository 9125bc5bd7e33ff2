#pragma once

#include <vector>

#include "engine/physics/Bullet.h"

namespace engine {

/// A sequential-impulse solver for contacts, in place of Bullet's for worlds without joints.
///
/// Normal rows, split impulse, warm starting and the order of the passes are Bullet's. Friction
/// differs where a contact is at rest: a manifold sliding slower than `centralFrictionSpeed` at
/// the centre of its points gets one pair of friction rows and one twist row there, limited by the
/// manifold's whole normal impulse, instead of Bullet's one row per point along the point's
/// sliding direction. That friction holds in both directions of the surface, so a heap at rest
/// stays at rest instead of creeping (Bullet's single row leaves the other direction free), and a
/// resting face of four points costs seven rows instead of eight. A faster manifold gets Bullet's
/// rows, so sliding and tumbling cubes travel as far as with Bullet's solver (which sets how many
/// of them reach the holes).
///
/// The friction impulse of a manifold is written back into its points shared by their normal
/// impulses, along each point's own plane axes (`btPlaneSpace1` of its normal), so that readers
/// of the points (the debris keeper's push rule) see the force each point carried; the twist
/// impulse is kept the same way in the points' `m_prevRHS`. Groups with joints go to Bullet's
/// solver whole.
class ContactSolver final : public btConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;
    void reset() override { joints_.reset(); }
    btConstraintSolverType getSolverType() const override { return BT_SEQUENTIAL_IMPULSE_SOLVER; }

    /// World units per second of sliding at a manifold's centre below which its friction is
    /// solved there (0: Bullet's rows for every manifold that slides at all).
    float centralFrictionSpeed = 0.03f;

    /// The velocities a row acts on, kept apart from the rest of a body so that the iterations
    /// touch as little memory as they can.
    struct Velocity {
        btVector3 linear;
        btVector3 angular;
    };
    /// One row along `axis`: its Jacobian, what a unit impulse along it does to each body, its
    /// effective mass and the impulse accumulated.
    struct Row {
        btVector3 axis;
        btVector3 crossA;   ///< A's arm x axis
        btVector3 crossB;   ///< B's arm x axis
        btVector3 linearA;  ///< axis times A's inverse mass (per axis)
        btVector3 linearB;
        btVector3 spinA;  ///< A's inverse inertia times crossA, times its angular factor
        btVector3 spinB;
        btScalar mass = 0;
        btScalar impulse = 0;
    };

private:
    struct Body {
        btVector3 inverseMass;  ///< per axis: the inverse mass times the linear factor
        btMatrix3x3 inverseInertia;
        btVector3 angularFactor;
        btRigidBody* rigid = nullptr;  ///< null for the fixed body and for kinematic ones
    };
    struct Normal {
        Row row;
        int a = 0;
        int b = 0;
        btScalar target = 0;      ///< the relative normal speed the row aims at
        btScalar pushTarget = 0;  ///< the split impulse's separation speed (0: none)
        btScalar push = 0;
        btManifoldPoint* point = nullptr;
    };
    /// The friction of one manifold at its centre (`central`), or of one point.
    struct Friction {
        Row first;
        Row second;
        Row twist;  ///< angular only: both crosses are the normal
        int a = 0;
        int b = 0;
        int normals = 0;  ///< the first of its normal rows
        int count = 0;    ///< how many normal rows load it
        bool central = false;
        btScalar friction = 0;
        btScalar radius = 0;  ///< mean distance of the points from their centre: the twist's lever
    };

    int BodyIndex(btCollisionObject& object, btScalar dt);
    void Setup(btPersistentManifold& manifold, const btContactSolverInfo& info);
    Row MakeRow(int a, int b, const btVector3& axis, const btVector3& armA, const btVector3& armB) const;
    void WarmStart();
    btScalar SolveNormal(Normal& normal);
    btScalar Load(const Friction& friction) const;  ///< the normal impulse of its points
    btScalar SolveFriction(Friction& friction);
    btScalar SolvePush(Normal& normal);
    void Finish(const btContactSolverInfo& info);

    std::vector<Body> bodies_;
    std::vector<Velocity> velocities_;
    std::vector<Velocity> pushes_;  ///< the split impulse's pseudo-velocities
    std::vector<Normal> normals_;
    std::vector<Friction> frictions_;
    std::vector<btCollisionObject*> touched_;  ///< companion ids to clear
    btSequentialImpulseConstraintSolver joints_;
};

}  // namespace engine
