#include "engine/physics/ContactSolver.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Row = ContactSolver::Row;
using Velocity = ContactSolver::Velocity;

const btVector3 kZero(0, 0, 0);

inline btScalar Speed(const Row& row, const Velocity& a, const Velocity& b) {
    return row.axis.dot(a.linear - b.linear) + row.crossA.dot(a.angular) - row.crossB.dot(b.angular);
}

inline void Apply(const Row& row, Velocity& a, Velocity& b, btScalar impulse) {
    a.linear += row.linearA * impulse;
    a.angular += row.spinA * impulse;
    b.linear -= row.linearB * impulse;
    b.angular -= row.spinB * impulse;
}

/// One pass over a row that may only push: `accumulated` moves towards the impulse that gives the
/// relative speed `target`, never below 0. Returns the change, squared, for the residual.
inline btScalar SolvePushing(const Row& row, btScalar& accumulated, btScalar target, Velocity& a,
                             Velocity& b) {
    const btScalar impulse = std::max(accumulated + row.mass * (target - Speed(row, a, b)), btScalar(0));
    const btScalar delta = impulse - accumulated;
    accumulated = impulse;
    Apply(row, a, b, delta);
    return delta * delta;
}

/// The velocity of A against B at the points `armA` and `armB` from their centres.
inline btVector3 Relative(const Velocity& a, const Velocity& b, const btVector3& armA,
                          const btVector3& armB) {
    return (a.linear + a.angular.cross(armA)) - (b.linear + b.angular.cross(armB));
}

bool IsZero(const btVector3& v) {
    return v.x() == 0 && v.y() == 0 && v.z() == 0;
}

/// The tangential part of `relative`, as a unit axis, or any axis of the plane when it is at rest.
void SlidingAxes(const btVector3& normal, const btVector3& relative, btVector3& first, btVector3& second) {
    first = relative - normal * normal.dot(relative);
    if (first.length2() > SIMD_EPSILON) {
        first.normalize();
        second = normal.cross(first);
    } else {
        btPlaneSpace1(normal, first, second);
    }
}

/// A centrally solved point keeps its share of the friction impulse along its normal's own plane
/// axes. (A point that changes kind between steps reads the other kind's impulse along the wrong
/// axes for its warm start; the iterations correct it, as they do any warm start.)
void Keep(btManifoldPoint& point, const btVector3& impulse) {
    btPlaneSpace1(point.m_normalWorldOnB, point.m_lateralFrictionDir1, point.m_lateralFrictionDir2);
    point.m_appliedImpulseLateral1 = impulse.dot(point.m_lateralFrictionDir1);
    point.m_appliedImpulseLateral2 = impulse.dot(point.m_lateralFrictionDir2);
}

btVector3 Carried(const btManifoldPoint& point) {
    btVector3 first;
    btVector3 second;
    btPlaneSpace1(point.m_normalWorldOnB, first, second);
    return first * point.m_appliedImpulseLateral1 + second * point.m_appliedImpulseLateral2;
}

}  // namespace

btScalar ContactSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                   btPersistentManifold** manifolds, int numManifolds,
                                   btTypedConstraint** constraints, int numConstraints,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                   btDispatcher* dispatcher) {
    if (numConstraints > 0)
        return joints_.solveGroup(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints,
                                  info, debugDrawer, dispatcher);
    bodies_.clear();
    velocities_.clear();
    normals_.clear();
    frictions_.clear();
    touched_.clear();
    // Index 0 is every static body: nothing moves it.
    bodies_.push_back(Body{kZero, btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0), kZero, nullptr});
    velocities_.push_back(Velocity{kZero, kZero});
    for (int i = 0; i < numBodies; ++i) BodyIndex(*bodies[i], info.m_timeStep);
    // Every row is set up from the velocities the step began with, as Bullet does, before the
    // impulses of the last step are applied again.
    for (int i = 0; i < numManifolds; ++i) Setup(*manifolds[i], info);
    WarmStart();

    const int iterations = std::max(1, info.m_numIterations);
    if (info.m_splitImpulse) {
        pushes_.assign(velocities_.size(), Velocity{kZero, kZero});
        for (int iteration = 0; iteration < iterations; ++iteration) {
            btScalar residual = 0;
            for (Normal& normal : normals_) residual += SolvePush(normal);
            if (residual <= info.m_leastSquaresResidualThreshold) break;
        }
    }
    for (int iteration = 0; iteration < iterations; ++iteration) {
        btScalar residual = 0;
        for (Normal& normal : normals_) residual += SolveNormal(normal);
        for (Friction& friction : frictions_) residual += SolveFriction(friction);
        if (residual <= info.m_leastSquaresResidualThreshold) break;
    }
    Finish(info);
    return 0;
}

int ContactSolver::BodyIndex(btCollisionObject& object, btScalar dt) {
    if (object.getCompanionId() >= 0) return object.getCompanionId();
    btRigidBody* rigid = btRigidBody::upcast(&object);
    if (rigid == nullptr || (rigid->getInvMass() == 0 && !rigid->isKinematicObject())) return 0;
    Body body{kZero, btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0), kZero, nullptr};
    Velocity velocity{rigid->getLinearVelocity(), rigid->getAngularVelocity()};
    if (rigid->getInvMass() != 0) {
        // This step's forces, as Bullet's solver takes them: the contacts see the velocity they give.
        velocity.linear += rigid->getTotalForce() * (rigid->getInvMass() * dt);
        velocity.angular += rigid->getInvInertiaTensorWorld() * rigid->getTotalTorque() * dt;
        if ((rigid->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) != 0)
            velocity.angular += rigid->computeGyroscopicImpulseImplicit_Body(dt);
        body.inverseMass = rigid->getLinearFactor() * rigid->getInvMass();
        body.inverseInertia = rigid->getInvInertiaTensorWorld();
        body.angularFactor = rigid->getAngularFactor();
        body.rigid = rigid;
    }
    // A kinematic body moves the others at its own velocity and takes nothing back.
    const int index = static_cast<int>(bodies_.size());
    bodies_.push_back(body);
    velocities_.push_back(velocity);
    object.setCompanionId(index);
    touched_.push_back(&object);
    return index;
}

ContactSolver::Row ContactSolver::MakeRow(int a, int b, const btVector3& axis, const btVector3& armA,
                                          const btVector3& armB) const {
    const Body& A = bodies_[static_cast<std::size_t>(a)];
    const Body& B = bodies_[static_cast<std::size_t>(b)];
    Row row;
    row.axis = axis;
    row.crossA = armA.cross(axis);
    row.crossB = armB.cross(axis);
    row.linearA = axis * A.inverseMass;
    row.linearB = axis * B.inverseMass;
    row.spinA = (A.inverseInertia * row.crossA) * A.angularFactor;
    row.spinB = (B.inverseInertia * row.crossB) * B.angularFactor;
    const btScalar denominator =
        axis.dot(row.linearA) + row.crossA.dot(row.spinA) + axis.dot(row.linearB) + row.crossB.dot(row.spinB);
    row.mass = denominator > SIMD_EPSILON ? 1 / denominator : 0;
    return row;
}

void ContactSolver::Setup(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    const int count = manifold.getNumContacts();
    if (count == 0) return;
    auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
    auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
    const int a = BodyIndex(*objectA, info.m_timeStep);
    const int b = BodyIndex(*objectB, info.m_timeStep);
    if (bodies_[static_cast<std::size_t>(a)].rigid == nullptr &&
        bodies_[static_cast<std::size_t>(b)].rigid == nullptr)
        return;
    const Velocity& velocityA = velocities_[static_cast<std::size_t>(a)];
    const Velocity& velocityB = velocities_[static_cast<std::size_t>(b)];
    const btVector3& originA = objectA->getWorldTransform().getOrigin();
    const btVector3& originB = objectB->getWorldTransform().getOrigin();
    const btScalar dt = info.m_timeStep;
    const btScalar warm = (info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0 ? info.m_warmstartingFactor : 0;
    const int first = static_cast<int>(normals_.size());

    btVector3 centreA(0, 0, 0);
    btVector3 centreB(0, 0, 0);
    btVector3 normalSum(0, 0, 0);
    for (int i = 0; i < count; ++i) {
        btManifoldPoint& point = manifold.getContactPoint(i);
        const btVector3& onA = point.getPositionWorldOnA();
        const btVector3& onB = point.getPositionWorldOnB();
        centreA += onA;
        centreB += onB;
        normalSum += point.m_normalWorldOnB;

        Normal normal;
        normal.a = a;
        normal.b = b;
        normal.point = &point;
        normal.row = MakeRow(a, b, point.m_normalWorldOnB, onA - originA, onB - originB);
        const btScalar speed = Speed(normal.row, velocityA, velocityB);
        const btScalar penetration = point.getDistance() + info.m_linearSlop;
        btScalar target = 0;
        if (point.m_combinedRestitution > 0 && -speed > info.m_restitutionVelocityThreshold)
            target = point.m_combinedRestitution * -speed;
        if (penetration > 0)
            target -= penetration / dt;  // not touching yet: it may close the gap in this step
        else if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold)
            target += -penetration * info.m_erp / dt;
        else
            normal.pushTarget = -penetration * info.m_erp2 / dt;
        normal.target = target;
        normal.row.impulse = point.m_appliedImpulse * warm;
        normals_.push_back(normal);
    }

    const btScalar inverseCount = btScalar(1) / static_cast<btScalar>(count);
    centreA *= inverseCount;
    centreB *= inverseCount;
    const btVector3 normal = normalSum.length2() > SIMD_EPSILON ? normalSum.normalized() : btVector3(0, 1, 0);
    const btVector3 armA = centreA - originA;
    const btVector3 armB = centreB - originB;
    const btVector3 relative = Relative(velocityA, velocityB, armA, armB);
    const btVector3 sliding = relative - normal * normal.dot(relative);

    if (sliding.length2() > centralFrictionSpeed * centralFrictionSpeed) {
        // Bullet's rows: one per point along its own sliding direction, warm-started along it.
        for (int i = 0; i < count; ++i) {
            const Normal& loaded = normals_[static_cast<std::size_t>(first + i)];
            const btManifoldPoint& point = *loaded.point;
            const btVector3 pointArmA = point.getPositionWorldOnA() - originA;
            const btVector3 pointArmB = point.getPositionWorldOnB() - originB;
            btVector3 along;
            btVector3 unused;
            SlidingAxes(point.m_normalWorldOnB, Relative(velocityA, velocityB, pointArmA, pointArmB), along,
                        unused);
            Friction friction;
            friction.a = a;
            friction.b = b;
            friction.normals = first + i;
            friction.count = 1;
            friction.friction = point.m_combinedFriction;
            friction.first = MakeRow(a, b, along, pointArmA, pointArmB);
            // As Bullet: last step's impulse along today's sliding direction, against the slide.
            friction.first.impulse = point.m_appliedImpulseLateral1 * warm;
            frictions_.push_back(friction);
        }
        return;
    }

    Friction friction;
    friction.a = a;
    friction.b = b;
    friction.normals = first;
    friction.count = count;
    friction.central = true;
    friction.friction = manifold.getContactPoint(0).m_combinedFriction;
    btVector3 carried(0, 0, 0);
    btScalar twist = 0;
    for (int i = 0; i < count; ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        friction.radius += (point.getPositionWorldOnA() - centreA).length();
        carried += Carried(point);
        twist += point.m_prevRHS;
    }
    friction.radius *= inverseCount;
    btVector3 along;
    btVector3 across;
    SlidingAxes(normal, relative, along, across);
    friction.first = MakeRow(a, b, along, armA, armB);
    friction.second = MakeRow(a, b, across, armA, armB);
    // The twist turns the two bodies against each other about the normal and moves neither.
    const Body& A = bodies_[static_cast<std::size_t>(a)];
    const Body& B = bodies_[static_cast<std::size_t>(b)];
    Row& turn = friction.twist;
    turn.axis = kZero;
    turn.linearA = kZero;
    turn.linearB = kZero;
    turn.crossA = normal;
    turn.crossB = normal;
    turn.spinA = (A.inverseInertia * normal) * A.angularFactor;
    turn.spinB = (B.inverseInertia * normal) * B.angularFactor;
    const btScalar denominator = normal.dot(turn.spinA) + normal.dot(turn.spinB);
    turn.mass = denominator > SIMD_EPSILON ? 1 / denominator : 0;
    friction.first.impulse = carried.dot(along) * warm;
    friction.second.impulse = carried.dot(across) * warm;
    turn.impulse = count > 1 ? twist * warm : 0;
    frictions_.push_back(friction);
}

void ContactSolver::WarmStart() {
    for (const Normal& normal : normals_)
        if (normal.row.impulse != 0)
            Apply(normal.row, velocities_[static_cast<std::size_t>(normal.a)],
                  velocities_[static_cast<std::size_t>(normal.b)], normal.row.impulse);
    for (const Friction& friction : frictions_) {
        Velocity& a = velocities_[static_cast<std::size_t>(friction.a)];
        Velocity& b = velocities_[static_cast<std::size_t>(friction.b)];
        if (friction.first.impulse != 0) Apply(friction.first, a, b, friction.first.impulse);
        if (!friction.central) continue;
        if (friction.second.impulse != 0) Apply(friction.second, a, b, friction.second.impulse);
        if (friction.twist.impulse != 0) Apply(friction.twist, a, b, friction.twist.impulse);
    }
}

btScalar ContactSolver::SolveNormal(Normal& normal) {
    return SolvePushing(normal.row, normal.row.impulse, normal.target,
                        velocities_[static_cast<std::size_t>(normal.a)],
                        velocities_[static_cast<std::size_t>(normal.b)]);
}

btScalar ContactSolver::Load(const Friction& friction) const {
    btScalar load = 0;
    for (int i = 0; i < friction.count; ++i)
        load += normals_[static_cast<std::size_t>(friction.normals + i)].row.impulse;
    return load;
}

btScalar ContactSolver::SolveFriction(Friction& friction) {
    const btScalar load = Load(friction);
    // As Bullet: an unloaded contact keeps the friction it started the step with.
    if (load <= 0) return 0;
    Velocity& a = velocities_[static_cast<std::size_t>(friction.a)];
    Velocity& b = velocities_[static_cast<std::size_t>(friction.b)];
    const btScalar limit = friction.friction * load;
    btScalar first = friction.first.impulse - friction.first.mass * Speed(friction.first, a, b);
    if (!friction.central) {
        first = std::clamp(first, -limit, limit);
        const btScalar delta = first - friction.first.impulse;
        friction.first.impulse = first;
        Apply(friction.first, a, b, delta);
        return delta * delta;
    }
    // The two directions share one circle of friction; the twist has its own lever.
    btScalar second = friction.second.impulse - friction.second.mass * Speed(friction.second, a, b);
    const btScalar length2 = first * first + second * second;
    if (length2 > limit * limit) {
        const btScalar scale = limit / std::sqrt(length2);
        first *= scale;
        second *= scale;
    }
    const btScalar deltaFirst = first - friction.first.impulse;
    const btScalar deltaSecond = second - friction.second.impulse;
    friction.first.impulse = first;
    friction.second.impulse = second;
    Apply(friction.first, a, b, deltaFirst);
    Apply(friction.second, a, b, deltaSecond);
    btScalar deltaTwist = 0;
    if (friction.count > 1) {
        const btScalar twistLimit = limit * friction.radius;
        const btScalar twist =
            std::clamp(friction.twist.impulse - friction.twist.mass * Speed(friction.twist, a, b),
                       -twistLimit, twistLimit);
        deltaTwist = twist - friction.twist.impulse;
        friction.twist.impulse = twist;
        Apply(friction.twist, a, b, deltaTwist);
    }
    return deltaFirst * deltaFirst + deltaSecond * deltaSecond + deltaTwist * deltaTwist;
}

btScalar ContactSolver::SolvePush(Normal& normal) {
    if (normal.pushTarget == 0) return 0;
    return SolvePushing(normal.row, normal.push, normal.pushTarget,
                        pushes_[static_cast<std::size_t>(normal.a)],
                        pushes_[static_cast<std::size_t>(normal.b)]);
}

void ContactSolver::Finish(const btContactSolverInfo& info) {
    for (const Normal& normal : normals_) normal.point->m_appliedImpulse = normal.row.impulse;
    for (const Friction& friction : frictions_) {
        if (!friction.central) {
            btManifoldPoint& point = *normals_[static_cast<std::size_t>(friction.normals)].point;
            point.m_lateralFrictionDir1 = friction.first.axis;
            point.m_appliedImpulseLateral1 = friction.first.impulse;
            point.m_appliedImpulseLateral2 = 0;
            point.m_prevRHS = 0;
            continue;
        }
        const btScalar load = Load(friction);
        const btVector3 force =
            friction.first.axis * friction.first.impulse + friction.second.axis * friction.second.impulse;
        for (int i = 0; i < friction.count; ++i) {
            const Normal& normal = normals_[static_cast<std::size_t>(friction.normals + i)];
            const btScalar share =
                load > 0 ? normal.row.impulse / load : btScalar(1) / static_cast<btScalar>(friction.count);
            Keep(*normal.point, force * share);
            normal.point->m_prevRHS = friction.twist.impulse * share;
        }
    }
    for (std::size_t i = 1; i < bodies_.size(); ++i) {
        btRigidBody* rigid = bodies_[i].rigid;
        if (rigid == nullptr) continue;
        rigid->setLinearVelocity(velocities_[i].linear);
        rigid->setAngularVelocity(velocities_[i].angular);
        if (info.m_splitImpulse && (!IsZero(pushes_[i].linear) || !IsZero(pushes_[i].angular))) {
            btTransform moved;
            btTransformUtil::integrateTransform(rigid->getWorldTransform(), pushes_[i].linear,
                                                pushes_[i].angular * info.m_splitImpulseTurnErp,
                                                info.m_timeStep, moved);
            rigid->setWorldTransform(moved);
        }
    }
    for (btCollisionObject* object : touched_) object->setCompanionId(-1);
}

}  // namespace engine
