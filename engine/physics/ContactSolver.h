#pragma once

#include <array>
#include <vector>

#include "engine/physics/Bullet.h"
#include "engine/physics/Lanes.h"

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

    using Lanes = engine::Lanes;

    /// What a row acts on of one body, kept apart from the rest of it so that the iterations touch
    /// as little memory as they can.
    struct Velocity {
        Lanes linear;
        Lanes angular;
        Lanes inverseMass;  ///< per axis: the inverse mass times the linear factor
    };
    /// One row along `axis` between bodies A and B: its Jacobian, what a unit impulse along it
    /// turns each body by, its effective mass, the impulse accumulated and where the bodies are.
    struct Row {
        Lanes axis;
        Lanes crossA;  ///< A's arm x axis
        Lanes crossB;  ///< B's arm x axis
        Lanes spinA;   ///< A's inverse inertia times crossA, times its angular factor
        Lanes spinB;
        float mass = 0;
        float impulse = 0;
        int offsetA = 0;  ///< where A's velocity starts in the velocity array, in bytes
        int offsetB = 0;
    };

private:
    struct Body {
        Lanes inverseMass = {0, 0, 0, 0};       ///< per axis: the inverse mass times the linear factor
        std::array<Lanes, 3> inverseInertia{};  ///< in the world, by column
        Lanes angularFactor = {0, 0, 0, 0};
        btRigidBody* rigid = nullptr;  ///< null for the fixed body and for kinematic ones

        /// What an angular impulse `v` turns the body by.
        Lanes Turn(const Lanes& v) const;
    };
    /// The split impulse of one normal row.
    struct Split {
        float target = 0;  ///< the separation speed it aims at (0: none)
        float impulse = 0;
    };
    /// The friction of one manifold at its centre (`central`: rows `row` to `row + 2`, the third
    /// the twist), or of one point (row `row` only).
    struct Friction {
        int row = 0;
        /// The normal rows that load it, by point; past `count`, the empty row after the last.
        std::array<int, MANIFOLD_CACHE_SIZE> normals{};
        int count = 0;  ///< how many points
        bool central = false;
        float friction = 0;
        float radius = 0;  ///< mean distance of the points from their centre: the twist's lever
    };

    /// By body: the first level of its block that its next row may take.
    struct Next {
        int block = -1;
        int level = 0;
    };

    int BodyIndex(btCollisionObject& object, btScalar dt);
    bool Touching(btPersistentManifold& manifold, btScalar dt, int& a, int& b);
    void Schedule(btPersistentManifold** manifolds, int numManifolds, btScalar dt);
    void Setup(btPersistentManifold& manifold, const btContactSolverInfo& info);
    Row MakeRow(int a, int b, const Lanes& axis, const Lanes& armA, const Lanes& armB) const;
    void WarmStart();
    btScalar Load(const Friction& friction) const;  ///< the normal impulse of its points
    btScalar SolveFriction(const Friction& friction);
    void Finish(const btContactSolverInfo& info, bool pushed);  ///< `pushed`: the split impulse ran

    std::vector<Body> bodies_;
    std::vector<Velocity> velocities_;
    std::vector<Velocity> pushes_;  ///< the split impulse's pseudo-velocities
    // One entry per contact point in each of the next four, in the order Schedule gives them;
    // `normals_` has one more, the empty row. `points_.size()` is the count of rows: the others
    // keep what a larger group left past it.
    std::vector<Row> normals_;
    std::vector<float> targets_;  ///< the relative normal speed each normal row aims at
    std::vector<Split> splits_;
    std::vector<btManifoldPoint*> points_;
    std::vector<Friction> frictions_;
    std::vector<Row> frictionRows_;
    std::vector<btCollisionObject*> touched_;  ///< companion ids to clear
    // Schedule's: each point's level and kind in its block (level * 3 + kind), then where its row
    // goes, in the order they come.
    std::vector<int> places_;
    std::vector<int> counts_;  ///< rows per level of the block being laid out
    std::vector<Next> next_;
    std::size_t scheduled_ = 0;  ///< the points Setup has placed
    std::size_t splitRows_ = 0;  ///< of them, those the split impulse pushes apart
    btSequentialImpulseConstraintSolver joints_;
};

}  // namespace engine
