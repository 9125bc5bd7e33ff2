#include "engine/physics/ContactSolver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/physics/Prefetch.h"

namespace engine {

namespace {

using Row = ContactSolver::Row;
using Velocity = ContactSolver::Velocity;

static_assert(sizeof(btScalar) == sizeof(float), "the rows keep Bullet's scalars as floats");

constexpr Lanes kNone = {0, 0, 0, 0};

/// btVector3's cross product, lane by lane.
inline Lanes Cross(const Lanes& a, const Lanes& b) {
    return __builtin_shufflevector(a, a, 1, 2, 0, 3) * __builtin_shufflevector(b, b, 2, 0, 1, 3) -
           __builtin_shufflevector(a, a, 2, 0, 1, 3) * __builtin_shufflevector(b, b, 1, 2, 0, 3);
}

// btVector3's dot products without their multiplications: each vector's first three lanes summed
// in its order, (v[0] + v[1]) + v[2]. Several at once, after a transpose, cost fewer instructions
// than one sum across the lanes of each.

/// The sums of x, of y and of z in lanes 0, 1 and 2.
inline Lanes Sums(const Lanes& x, const Lanes& y, const Lanes& z) {
    const Lanes low = __builtin_shufflevector(x, y, 0, 4, 1, 5);
    const Lanes high = __builtin_shufflevector(x, y, 2, 6, 3, 7);
    return (__builtin_shufflevector(low, z, 0, 1, 4, 4) + __builtin_shufflevector(low, z, 2, 3, 5, 5)) +
           __builtin_shufflevector(high, z, 0, 1, 6, 6);
}

/// The sums of x, y, z and w in lanes 0 to 3.
inline Lanes Sums(const Lanes& x, const Lanes& y, const Lanes& z, const Lanes& w) {
    const Lanes lowXY = __builtin_shufflevector(x, y, 0, 4, 1, 5);
    const Lanes highXY = __builtin_shufflevector(x, y, 2, 6, 3, 7);
    const Lanes lowZW = __builtin_shufflevector(z, w, 0, 4, 1, 5);
    const Lanes highZW = __builtin_shufflevector(z, w, 2, 6, 3, 7);
    return (__builtin_shufflevector(lowXY, lowZW, 0, 1, 4, 5) +
            __builtin_shufflevector(lowXY, lowZW, 2, 3, 6, 7)) +
           __builtin_shufflevector(highXY, highZW, 0, 1, 4, 5);
}

/// The sums of x and of y in lanes 0 and 1.
inline Lanes Sums(const Lanes& x, const Lanes& y) {
    const Lanes low = __builtin_shufflevector(x, y, 0, 4, 1, 5);
    const Lanes high = __builtin_shufflevector(x, y, 2, 6, 3, 7);
    return (low + __builtin_shufflevector(low, low, 2, 3, 2, 3)) + high;
}

inline btScalar Speed(const Row& row, const Velocity& a, const Velocity& b) {
    const Lanes sums = Sums(row.axis * (a.linear - b.linear), row.crossA * a.angular, row.crossB * b.angular);
    return (sums[0] + sums[1]) - sums[2];
}

/// The two bodies of a row, as read and as written. The fixed body (index 0) reads as at rest and
/// is written to a slot nothing reads (index 1): its velocity never changes, and rows against it
/// then do not wait on each other's stores.
struct Pair {
    const Velocity* a;
    const Velocity* b;
    Velocity* toA;
    Velocity* toB;
};

/// The velocity `offset` bytes into `velocities`: byte offsets spare scaling each index by the
/// size of a velocity.
inline Velocity& At(Velocity* velocities, int offset) {
    return *reinterpret_cast<Velocity*>(reinterpret_cast<std::byte*>(velocities) + offset);
}

inline Pair Bodies(Velocity* velocities, const Row& row) {
    constexpr int kSink = static_cast<int>(sizeof(Velocity));
    return Pair{&At(velocities, row.offsetA), &At(velocities, row.offsetB),
                &At(velocities, row.offsetA == 0 ? kSink : row.offsetA),
                &At(velocities, row.offsetB == 0 ? kSink : row.offsetB)};
}

inline btScalar Speed(const Row& row, const Pair& pair) {
    return Speed(row, *pair.a, *pair.b);
}

inline void Apply(const Row& row, const Pair& pair, btScalar impulse) {
    pair.toA->linear = pair.a->linear + row.axis * pair.a->inverseMass * impulse;
    pair.toA->angular = pair.a->angular + row.spinA * impulse;
    pair.toB->linear = pair.b->linear - row.axis * pair.b->inverseMass * impulse;
    pair.toB->angular = pair.b->angular - row.spinB * impulse;
}

// A twist row has no axis: its linear terms are zeros, which change no sum and no velocity, so
// they are left out.

inline btScalar TwistSpeed(const Row& row, const Pair& pair) {
    const Lanes sums = Sums(row.crossA * pair.a->angular, row.crossB * pair.b->angular);
    return sums[0] - sums[1];
}

inline void ApplyTwist(const Row& row, const Pair& pair, btScalar impulse) {
    pair.toA->angular = pair.a->angular + row.spinA * impulse;
    pair.toB->angular = pair.b->angular - row.spinB * impulse;
}

// Whether a row's impulse clamps is data the processor cannot predict, so the clamps are selects
// on lanes (no branch) with std::max's and std::clamp's results, signed zeros and NaNs included.

/// std::max(v, 0).
inline btScalar NotBelowZero(btScalar v) {
    const Lanes lanes = {v, v, v, v};
    return (lanes < kNone ? kNone : lanes)[0];
}

/// std::clamp(v, -limit, limit) for a limit of 0 or more.
inline btScalar Within(btScalar v, btScalar limit) {
    const Lanes value = {v, v, v, v};
    const Lanes high = {limit, limit, limit, limit};
    const Lanes low = -high;
    const Lanes raised = value < low ? low : value;
    return (high < raised ? high : raised)[0];
}

/// `kept` where a friction has no load, else `solved`: whether a contact carries load this pass is
/// as unpredictable as a clamp.
inline btScalar Loaded(btScalar load, btScalar solved, btScalar kept) {
    const Lanes loads = {load, load, load, load};
    return (loads <= kNone ? Lanes{kept, kept, kept, kept} : Lanes{solved, solved, solved, solved})[0];
}

/// One pass over a row that may only push: `accumulated` moves towards the impulse that gives the
/// relative speed `target`, never below 0. Returns the change, squared, for the residual.
inline btScalar SolvePushing(const Row& row, float& accumulated, btScalar target, const Pair& pair) {
    const btScalar impulse = NotBelowZero(accumulated + row.mass * (target - Speed(row, pair)));
    const btScalar delta = impulse - accumulated;
    accumulated = impulse;
    Apply(row, pair, delta);
    return delta * delta;
}

// SolvePushing for the three kinds of row, which Schedule lays out in runs: against the fixed
// body, whose velocity is zero and never written, a row leaves out its terms (zeros, which change
// no sum) and its write; between two moving bodies it writes them in place.

inline btScalar SolvePushingFixedB(const Row& row, float& accumulated, btScalar target,
                                   Velocity* velocities) {
    Velocity& a = At(velocities, row.offsetA);
    const Lanes sums = Sums(row.axis * a.linear, row.crossA * a.angular);
    const btScalar impulse = NotBelowZero(accumulated + row.mass * (target - (sums[0] + sums[1])));
    const btScalar delta = impulse - accumulated;
    accumulated = impulse;
    a.linear = a.linear + row.axis * a.inverseMass * delta;
    a.angular = a.angular + row.spinA * delta;
    return delta * delta;
}

inline btScalar SolvePushingFixedA(const Row& row, float& accumulated, btScalar target,
                                   Velocity* velocities) {
    Velocity& b = At(velocities, row.offsetB);
    const Lanes sums = Sums(row.axis * (kNone - b.linear), row.crossB * b.angular);
    const btScalar impulse = NotBelowZero(accumulated + row.mass * (target - (sums[0] - sums[1])));
    const btScalar delta = impulse - accumulated;
    accumulated = impulse;
    b.linear = b.linear - row.axis * b.inverseMass * delta;
    b.angular = b.angular - row.spinB * delta;
    return delta * delta;
}

inline btScalar SolvePushingMoving(const Row& row, float& accumulated, btScalar target,
                                   Velocity* velocities) {
    Velocity& a = At(velocities, row.offsetA);
    Velocity& b = At(velocities, row.offsetB);
    return SolvePushing(row, accumulated, target, Pair{&a, &b, &a, &b});
}

/// The velocity of A against B at the points `armA` and `armB` from their centres.
inline btVector3 Relative(const Velocity& a, const Velocity& b, const Lanes& armA, const Lanes& armB) {
    return ToVector((a.linear + Cross(a.angular, armA)) - (b.linear + Cross(b.angular, armB)));
}

/// Where body `index`'s velocity starts in a velocity array, in bytes.
int OffsetOf(int index) {
    return index * static_cast<int>(sizeof(Velocity));
}

/// `items` sized for at least `count` to be written in any order, growing as push_back would and
/// never shrinking: the groups of one step differ widely in size, and growing back would clear
/// every new element again.
template <typename T>
void AtLeast(std::vector<T>& items, std::size_t count) {
    if (items.size() >= count) return;
    if (items.capacity() < count) items.reserve(std::max(count, 2 * items.capacity()));
    items.resize(count);
}

bool IsZero(const Lanes& v) {
    return v[0] == 0 && v[1] == 0 && v[2] == 0;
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

/// A point's plane axes (`btPlaneSpace1` of its normal), worked out again only when the normal
/// differs from the last point's: a box face's points share one.
class PlaneAxes {
public:
    const PlaneAxes& Of(const btVector3& normal) {
        if (normal_ == nullptr || std::memcmp(normal_, &normal, 3 * sizeof(btScalar)) != 0) {
            btPlaneSpace1(normal, first, second);
            normal_ = &normal;
        }
        return *this;
    }

    btVector3 first;
    btVector3 second;

private:
    const btVector3* normal_ = nullptr;
};

/// A centrally solved point keeps its share of the friction impulse along its normal's own plane
/// axes. (A point that changes kind between steps reads the other kind's impulse along the wrong
/// axes for its warm start; the iterations correct it, as they do any warm start.)
void Keep(btManifoldPoint& point, const btVector3& impulse, PlaneAxes& axes) {
    const PlaneAxes& plane = axes.Of(point.m_normalWorldOnB);
    point.m_lateralFrictionDir1 = plane.first;
    point.m_lateralFrictionDir2 = plane.second;
    point.m_appliedImpulseLateral1 = impulse.dot(point.m_lateralFrictionDir1);
    point.m_appliedImpulseLateral2 = impulse.dot(point.m_lateralFrictionDir2);
}

btVector3 Carried(const btManifoldPoint& point, PlaneAxes& axes) {
    const PlaneAxes& plane = axes.Of(point.m_normalWorldOnB);
    return plane.first * point.m_appliedImpulseLateral1 + plane.second * point.m_appliedImpulseLateral2;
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
    frictions_.clear();
    frictionRows_.clear();
    touched_.clear();
    // Index 0 is every static body: nothing moves it. Index 1 takes what the rows write to it.
    for (int fixed = 0; fixed < 2; ++fixed) {
        bodies_.push_back(Body{});
        velocities_.push_back(Velocity{kNone, kNone, kNone});
    }
    // Each body's velocities, forces and inertia lie over most of its Bullet object.
    for (int i = 0; i < numBodies; ++i) {
        if (i + 4 < numBodies) Prefetch(bodies[i + 4], sizeof(btRigidBody));
        BodyIndex(*bodies[i], info.m_timeStep);
    }
    Schedule(manifolds, numManifolds, info.m_timeStep);
    // Every row is set up from the velocities the step began with, as Bullet does, before the
    // impulses of the last step are applied again.
    for (int i = 0; i < numManifolds; ++i) {
        // The manifolds are scattered over Bullet's pool: fetch their points a few ahead.
        if (i + 4 < numManifolds) Prefetch(manifolds[i + 4], sizeof(btPersistentManifold));
        Setup(*manifolds[i], info);
    }
    WarmStart();

    const int iterations = std::max(1, info.m_numIterations);
    const std::size_t rows = points_.size();
    // Most steps have no point deep enough for the split impulse: its passes would find no row.
    const bool pushing = info.m_splitImpulse && splitRows_ > 0;
    if (pushing) {
        pushes_.resize(velocities_.size());
        for (std::size_t i = 0; i < velocities_.size(); ++i)
            pushes_[i] = Velocity{kNone, kNone, velocities_[i].inverseMass};
        Split* const splits = splits_.data();
        const Row* const normals = normals_.data();
        Velocity* const pushes = pushes_.data();
        for (int iteration = 0; iteration < iterations; ++iteration) {
            btScalar residual = 0;
            for (std::size_t i = 0; i < rows; ++i) {
                Split& split = splits[i];
                if (split.target == 0) continue;
                const Row& row = normals[i];
                residual += SolvePushing(row, split.impulse, split.target, Bodies(pushes, row));
            }
            if (residual <= info.m_leastSquaresResidualThreshold) break;
        }
    }
    // The arrays' starts held here: the compiler cannot tell that the rows' stores leave them be.
    Row* const normals = normals_.data();
    const float* const targets = targets_.data();
    Velocity* const velocities = velocities_.data();
    for (int iteration = 0; iteration < iterations; ++iteration) {
        btScalar residual = 0;
        for (std::size_t i = 0; i < rows; ++i) {
            Row& row = normals[i];
            if (row.offsetB == 0) {
                residual += SolvePushingFixedB(row, row.impulse, targets[i], velocities);
            } else if (row.offsetA == 0) {
                residual += SolvePushingFixedA(row, row.impulse, targets[i], velocities);
            } else {
                residual += SolvePushingMoving(row, row.impulse, targets[i], velocities);
            }
        }
        for (const Friction& friction : frictions_) residual += SolveFriction(friction);
        if (residual <= info.m_leastSquaresResidualThreshold) break;
    }
    Finish(info, pushing);
    return 0;
}

int ContactSolver::BodyIndex(btCollisionObject& object, btScalar dt) {
    if (object.getCompanionId() >= 0) return object.getCompanionId();
    btRigidBody* rigid = btRigidBody::upcast(&object);
    if (rigid == nullptr || (rigid->getInvMass() == 0 && !rigid->isKinematicObject())) return 0;
    Body body;
    btVector3 linear = rigid->getLinearVelocity();
    btVector3 angular = rigid->getAngularVelocity();
    if (rigid->getInvMass() != 0) {
        // This step's forces, as Bullet's solver takes them: the contacts see the velocity they give.
        linear += rigid->getTotalForce() * (rigid->getInvMass() * dt);
        angular += rigid->getInvInertiaTensorWorld() * rigid->getTotalTorque() * dt;
        if ((rigid->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) != 0)
            angular += rigid->computeGyroscopicImpulseImplicit_Body(dt);
        body.inverseMass = ToLanes(rigid->getLinearFactor() * rigid->getInvMass());
        for (int column = 0; column < 3; ++column)
            body.inverseInertia[static_cast<std::size_t>(column)] =
                ToLanes(rigid->getInvInertiaTensorWorld().getColumn(column));
        body.angularFactor = ToLanes(rigid->getAngularFactor());
        body.rigid = rigid;
    }
    // A kinematic body moves the others at its own velocity and takes nothing back.
    const int index = static_cast<int>(bodies_.size());
    bodies_.push_back(body);
    velocities_.push_back(Velocity{ToLanes(linear), ToLanes(angular), body.inverseMass});
    object.setCompanionId(index);
    touched_.push_back(&object);
    return index;
}

ContactSolver::Lanes ContactSolver::Body::Turn(const Lanes& v) const {
    // btMatrix3x3's product with a vector, a row's dot product in each lane, then the factor.
    return (inverseInertia[0] * v[0] + inverseInertia[1] * v[1] + inverseInertia[2] * v[2]) * angularFactor;
}

[[gnu::always_inline]] inline ContactSolver::Row ContactSolver::MakeRow(int a, int b, const Lanes& axis,
                                                                        const Lanes& armA,
                                                                        const Lanes& armB) const {
    const Body& A = bodies_[static_cast<std::size_t>(a)];
    const Body& B = bodies_[static_cast<std::size_t>(b)];
    Row row;
    row.axis = axis;
    row.crossA = Cross(armA, axis);
    row.crossB = Cross(armB, axis);
    row.spinA = A.Turn(row.crossA);
    row.spinB = B.Turn(row.crossB);
    const Lanes sums = Sums(axis * (axis * A.inverseMass), row.crossA * row.spinA,
                            axis * (axis * B.inverseMass), row.crossB * row.spinB);
    const btScalar denominator = ((sums[0] + sums[1]) + sums[2]) + sums[3];
    row.mass = denominator > SIMD_EPSILON ? 1 / denominator : 0;
    row.impulse = 0;
    row.offsetA = OffsetOf(a);
    row.offsetB = OffsetOf(b);
    return row;
}

bool ContactSolver::Touching(btPersistentManifold& manifold, btScalar dt, int& a, int& b) {
    if (manifold.getNumContacts() == 0) return false;
    a = BodyIndex(*const_cast<btCollisionObject*>(manifold.getBody0()), dt);
    b = BodyIndex(*const_cast<btCollisionObject*>(manifold.getBody1()), dt);
    return bodies_[static_cast<std::size_t>(a)].rigid != nullptr ||
           bodies_[static_cast<std::size_t>(b)].rigid != nullptr;
}

void ContactSolver::Schedule(btPersistentManifold** manifolds, int numManifolds, btScalar dt) {
    // The rows of one contact would each wait for the one before (they share both bodies), and so
    // would any row for the last row on one of its bodies. So the rows are laid out in blocks of
    // a few hundred, and by level within a block: a row's level is one past the last level of the
    // block's rows before it on either of its bodies. Rows of one level share no moving body, and
    // every row still comes after each earlier row it shares one with, so each meets the
    // velocities it would meet in the order the points come (the results are the same to the
    // bit), while the processor works on several at once. Blocks keep Setup's writes close
    // together.
    constexpr std::size_t kBlockRows = 512;
    next_.assign(velocities_.size(), Next{});
    std::size_t placed = 0;  // places_ only grows: past `placed` it holds what is left over
    int block = 0;
    std::size_t blockStart = 0;
    int depth = 0;
    // Within a level the rows share no moving body, so their order there is free: they are laid
    // out by kind (against the fixed body as B, as A, or between two moving bodies), so that the
    // passes meet each kind in runs.
    constexpr int kKinds = 3;
    const auto layOut = [&] {
        // Levels to places: the block's rows level by level and kind by kind, each in the order
        // they come.
        counts_.assign(static_cast<std::size_t>(depth * kKinds) + 1, 0);
        for (std::size_t i = blockStart; i < placed; ++i) ++counts_[static_cast<std::size_t>(places_[i]) + 1];
        counts_[0] = static_cast<int>(blockStart);
        for (std::size_t i = 1; i < counts_.size(); ++i) counts_[i] += counts_[i - 1];
        for (std::size_t i = blockStart; i < placed; ++i)
            places_[i] = counts_[static_cast<std::size_t>(places_[i])]++;
    };
    for (int m = 0; m < numManifolds; ++m) {
        // The manifolds are scattered over Bullet's pool: fetch a few ahead, and their bodies.
        if (m + 8 < numManifolds) Prefetch(manifolds[m + 8], sizeof(btPersistentManifold));
        if (m + 4 < numManifolds) {
            Prefetch(manifolds[m + 4]->getBody0(), sizeof(btCollisionObject));
            Prefetch(manifolds[m + 4]->getBody1(), sizeof(btCollisionObject));
        }
        int a = 0;
        int b = 0;
        if (!Touching(*manifolds[m], dt, a, b)) continue;
        // A Bullet kinematic body is in no island: it gets its index only here.
        if (next_.size() < velocities_.size()) next_.resize(velocities_.size(), Next{});
        if (placed - blockStart >= kBlockRows) {
            layOut();
            ++block;
            blockStart = placed;
            depth = 0;
        }
        Next& nextA = next_[static_cast<std::size_t>(a)];
        Next& nextB = next_[static_cast<std::size_t>(b)];
        // A manifold's points share both bodies, at least one of them moving, so each point's level
        // is one past the point's before: they take consecutive levels. All four are written, and
        // the count decides how many stay (how many points a manifold has is unpredictable).
        const int count = manifolds[m]->getNumContacts();
        const int level =
            std::max(nextA.block == block ? nextA.level : 0, nextB.block == block ? nextB.level : 0);
        // The fixed body's velocity never changes, so rows against it do not order each other.
        if (a != 0) nextA = Next{block, level + count};
        if (b != 0) nextB = Next{block, level + count};
        const int kind = b == 0 ? 0 : a == 0 ? 1 : 2;
        AtLeast(places_, placed + MANIFOLD_CACHE_SIZE);
        for (int i = 0; i < MANIFOLD_CACHE_SIZE; ++i)
            places_[placed + static_cast<std::size_t>(i)] = (level + i) * kKinds + kind;
        placed += static_cast<std::size_t>(count);
        depth = std::max(depth, level + count);
    }
    layOut();
    const std::size_t rows = placed;
    // One row more, never solved, with no impulse: the loads of frictions with fewer than four
    // points add it in their place, which changes no sum and needs no branch on the count.
    AtLeast(normals_, rows + 1);
    normals_[rows] = Row{};
    AtLeast(targets_, rows);
    AtLeast(splits_, rows);
    points_.resize(rows);  // its size is the count of rows
    scheduled_ = 0;
    splitRows_ = 0;
}

void ContactSolver::Setup(btPersistentManifold& manifold, const btContactSolverInfo& info) {
    int a = 0;
    int b = 0;
    if (!Touching(manifold, info.m_timeStep, a, b)) return;
    const int count = manifold.getNumContacts();
    auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
    auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
    const Velocity& velocityA = velocities_[static_cast<std::size_t>(a)];
    const Velocity& velocityB = velocities_[static_cast<std::size_t>(b)];
    const Lanes originA = ToLanes(objectA->getWorldTransform().getOrigin());
    const Lanes originB = ToLanes(objectB->getWorldTransform().getOrigin());
    const btScalar dt = info.m_timeStep;
    const btScalar warm = (info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0 ? info.m_warmstartingFactor : 0;
    std::array<int, MANIFOLD_CACHE_SIZE> placed{};  // where each point's normal row went
    placed.fill(static_cast<int>(points_.size()));  // the empty row, for the points it lacks

    // The centres are summed in lanes: read back as one vector, three scalar stores would wait.
    Lanes centreA = kNone;
    Lanes centreB = kNone;
    btVector3 normalSum(0, 0, 0);
    for (int i = 0; i < count; ++i) {
        btManifoldPoint& point = manifold.getContactPoint(i);
        const btVector3& onA = point.getPositionWorldOnA();
        const btVector3& onB = point.getPositionWorldOnB();
        centreA += ToLanes(onA);
        centreB += ToLanes(onB);
        normalSum += point.m_normalWorldOnB;

        const auto at = static_cast<std::size_t>(places_[scheduled_++]);
        placed[static_cast<std::size_t>(i)] = static_cast<int>(at);
        Row& row = normals_[at] =
            MakeRow(a, b, ToLanes(point.m_normalWorldOnB), ToLanes(onA) - originA, ToLanes(onB) - originB);
        const btScalar speed = Speed(row, velocityA, velocityB);
        const btScalar penetration = point.getDistance() + info.m_linearSlop;
        btScalar target = 0;
        Split split;
        if (point.m_combinedRestitution > 0 && -speed > info.m_restitutionVelocityThreshold)
            target = point.m_combinedRestitution * -speed;
        if (penetration > 0)
            target -= penetration / dt;  // not touching yet: it may close the gap in this step
        else if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold)
            target += -penetration * info.m_erp / dt;
        else
            split.target = -penetration * info.m_erp2 / dt;
        row.impulse = point.m_appliedImpulse * warm;
        targets_[at] = target;
        splits_[at] = split;
        if (split.target != 0) ++splitRows_;
        points_[at] = &point;
    }

    const btScalar inverseCount = btScalar(1) / static_cast<btScalar>(count);
    centreA *= inverseCount;
    centreB *= inverseCount;
    const btVector3 normal = normalSum.length2() > SIMD_EPSILON ? normalSum.normalized() : btVector3(0, 1, 0);
    const Lanes armA = centreA - originA;
    const Lanes armB = centreB - originB;
    const btVector3 relative = Relative(velocityA, velocityB, armA, armB);
    const btVector3 sliding = relative - normal * normal.dot(relative);

    if (sliding.length2() > centralFrictionSpeed * centralFrictionSpeed) {
        // Bullet's rows: one per point along its own sliding direction, warm-started along it.
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& point = manifold.getContactPoint(i);
            const Lanes pointArmA = ToLanes(point.getPositionWorldOnA()) - originA;
            const Lanes pointArmB = ToLanes(point.getPositionWorldOnB()) - originB;
            btVector3 along;
            btVector3 unused;
            SlidingAxes(point.m_normalWorldOnB, Relative(velocityA, velocityB, pointArmA, pointArmB), along,
                        unused);
            Friction& friction = frictions_.emplace_back();
            friction.row = static_cast<int>(frictionRows_.size());
            friction.normals.fill(static_cast<int>(points_.size()));
            friction.normals[0] = placed[static_cast<std::size_t>(i)];
            friction.count = 1;
            friction.friction = point.m_combinedFriction;
            Row& row = frictionRows_.emplace_back(MakeRow(a, b, ToLanes(along), pointArmA, pointArmB));
            // As Bullet: last step's impulse along today's sliding direction, against the slide.
            row.impulse = point.m_appliedImpulseLateral1 * warm;
        }
        return;
    }

    Friction& friction = frictions_.emplace_back();
    friction.row = static_cast<int>(frictionRows_.size());
    friction.normals = placed;
    friction.count = count;
    friction.central = true;
    friction.friction = manifold.getContactPoint(0).m_combinedFriction;
    btVector3 carried(0, 0, 0);
    btScalar twist = 0;
    PlaneAxes axes;
    for (int i = 0; i < count; ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        friction.radius += (point.getPositionWorldOnA() - ToVector(centreA)).length();
        carried += Carried(point, axes);
        twist += point.m_prevRHS;
    }
    friction.radius *= inverseCount;
    btVector3 along;
    btVector3 across;
    SlidingAxes(normal, relative, along, across);
    frictionRows_.push_back(MakeRow(a, b, ToLanes(along), armA, armB));
    frictionRows_.back().impulse = carried.dot(along) * warm;
    frictionRows_.push_back(MakeRow(a, b, ToLanes(across), armA, armB));
    frictionRows_.back().impulse = carried.dot(across) * warm;
    // The twist turns the two bodies against each other about the normal and moves neither.
    const Lanes axis = ToLanes(normal);
    Row turn;
    turn.axis = kNone;
    turn.crossA = axis;
    turn.crossB = axis;
    turn.spinA = bodies_[static_cast<std::size_t>(a)].Turn(axis);
    turn.spinB = bodies_[static_cast<std::size_t>(b)].Turn(axis);
    const Lanes sums = Sums(axis * turn.spinA, axis * turn.spinB);
    const btScalar denominator = sums[0] + sums[1];
    turn.mass = denominator > SIMD_EPSILON ? 1 / denominator : 0;
    turn.impulse = count > 1 ? twist * warm : 0;
    turn.offsetA = OffsetOf(a);
    turn.offsetB = OffsetOf(b);
    frictionRows_.push_back(turn);
}

void ContactSolver::WarmStart() {
    // A row without impulse is applied all the same: it adds zeros, and whether a point is new is
    // a branch the processor cannot predict.
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Row& row = normals_[i];
        Apply(row, Bodies(velocities_.data(), row), row.impulse);
    }
    for (const Friction& friction : frictions_) {
        const Row* rows = &frictionRows_[static_cast<std::size_t>(friction.row)];
        const Pair pair = Bodies(velocities_.data(), rows[0]);
        Apply(rows[0], pair, rows[0].impulse);
        if (!friction.central) continue;
        Apply(rows[1], pair, rows[1].impulse);
        ApplyTwist(rows[2], pair, rows[2].impulse);
    }
}

btScalar ContactSolver::Load(const Friction& friction) const {
    // In the order of the points; past the last point, the empty row's zero.
    const auto impulse = [&](std::size_t i) {
        return normals_[static_cast<std::size_t>(friction.normals[i])].impulse;
    };
    static_assert(MANIFOLD_CACHE_SIZE == 4);
    return (((btScalar(0) + impulse(0)) + impulse(1)) + impulse(2)) + impulse(3);
}

btScalar ContactSolver::SolveFriction(const Friction& friction) {
    // As Bullet: an unloaded contact keeps the friction it started the step with. Its rows are
    // solved all the same and their results dropped, which spares a branch; the zero changes
    // then applied move nothing.
    const btScalar load = Load(friction);
    Row* rows = &frictionRows_[static_cast<std::size_t>(friction.row)];
    Row& along = rows[0];
    const Pair pair = Bodies(velocities_.data(), along);
    const btScalar limit = friction.friction * load;
    btScalar first = along.impulse - along.mass * Speed(along, pair);
    if (!friction.central) {
        first = Loaded(load, Within(first, limit), along.impulse);
        const btScalar delta = first - along.impulse;
        along.impulse = first;
        Apply(along, pair, delta);
        return delta * delta;
    }
    // The two directions share one circle of friction; the twist has its own lever.
    Row& across = rows[1];
    btScalar second = across.impulse - across.mass * Speed(across, pair);
    const btScalar length2 = first * first + second * second;
    if (length2 > limit * limit) {
        const btScalar scale = limit / std::sqrt(length2);
        first *= scale;
        second *= scale;
    }
    first = Loaded(load, first, along.impulse);
    second = Loaded(load, second, across.impulse);
    const btScalar deltaFirst = first - along.impulse;
    const btScalar deltaSecond = second - across.impulse;
    along.impulse = first;
    across.impulse = second;
    Apply(along, pair, deltaFirst);
    Apply(across, pair, deltaSecond);
    btScalar deltaTwist = 0;
    if (friction.count > 1) {
        Row& turn = rows[2];
        const btScalar twistLimit = limit * friction.radius;
        const btScalar twist =
            Loaded(load, Within(turn.impulse - turn.mass * TwistSpeed(turn, pair), twistLimit), turn.impulse);
        deltaTwist = twist - turn.impulse;
        turn.impulse = twist;
        ApplyTwist(turn, pair, deltaTwist);
    }
    return deltaFirst * deltaFirst + deltaSecond * deltaSecond + deltaTwist * deltaTwist;
}

void ContactSolver::Finish(const btContactSolverInfo& info, bool pushed) {
    for (std::size_t i = 0; i < points_.size(); ++i) points_[i]->m_appliedImpulse = normals_[i].impulse;
    for (const Friction& friction : frictions_) {
        const Row* rows = &frictionRows_[static_cast<std::size_t>(friction.row)];
        if (!friction.central) {
            btManifoldPoint& point = *points_[static_cast<std::size_t>(friction.normals[0])];
            point.m_lateralFrictionDir1 = ToVector(rows[0].axis);
            point.m_appliedImpulseLateral1 = rows[0].impulse;
            point.m_appliedImpulseLateral2 = 0;
            point.m_prevRHS = 0;
            continue;
        }
        const btScalar load = Load(friction);
        const btVector3 force =
            ToVector(rows[0].axis) * rows[0].impulse + ToVector(rows[1].axis) * rows[1].impulse;
        PlaneAxes axes;
        for (int i = 0; i < friction.count; ++i) {
            const auto index = static_cast<std::size_t>(friction.normals[static_cast<std::size_t>(i)]);
            const btScalar share = load > 0 ? normals_[index].impulse / load
                                            : btScalar(1) / static_cast<btScalar>(friction.count);
            Keep(*points_[index], force * share, axes);
            points_[index]->m_prevRHS = rows[2].impulse * share;
        }
    }
    for (std::size_t i = 2; i < bodies_.size(); ++i) {
        btRigidBody* rigid = bodies_[i].rigid;
        if (rigid == nullptr) continue;
        rigid->setLinearVelocity(ToVector(velocities_[i].linear));
        rigid->setAngularVelocity(ToVector(velocities_[i].angular));
        if (pushed && (!IsZero(pushes_[i].linear) || !IsZero(pushes_[i].angular))) {
            btTransform moved;
            btTransformUtil::integrateTransform(rigid->getWorldTransform(), ToVector(pushes_[i].linear),
                                                ToVector(pushes_[i].angular) * info.m_splitImpulseTurnErp,
                                                info.m_timeStep, moved);
            rigid->setWorldTransform(moved);
        }
    }
    for (btCollisionObject* object : touched_) object->setCompanionId(-1);
}

}  // namespace engine
