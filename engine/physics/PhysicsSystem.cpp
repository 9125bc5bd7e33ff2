/*
 * Keeps one Bullet world in step with the engine's colliders and rigidbodies. Registering a
 * collider creates a body record, and Rebuild copies the components' settings into its Bullet body
 * and adds it to the world again. A fixed step takes in changed transforms, wakes disturbed
 * debris, runs Bullet, scans contacts and writes moving poses back; only then do trigger handlers
 * run, free to change the world. Queries take candidates from the broadphase and test the shapes
 * exactly. The arrays bodies_ and syncs_ run in parallel under one index, while live_ lists just
 * the dynamic bodies.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxBoxContact.h"
#include "engine/physics/Bullet.h"
#include "engine/physics/CollisionDispatcher.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/DebrisKeeper.h"
#include "engine/physics/DeferredBroadphase.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Prefetch.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Our own group bits, clear of Bullet's default filter bits (1 to 32): simulated bodies,
// bodies that do not move by themselves, and triggers. Two still bodies never pair: the bits
// reject them before the filter below reads anything else (frozen debris and intact
// sculptures pile up thousands of such overlaps). The layer matrix and the trigger rules are
// applied by the filter.
constexpr int kLiveGroup = 1 << 6;
constexpr int kStillGroup = 1 << 7;
constexpr int kTriggerGroup = 1 << 8;

// Being a trigger outranks the mode: a dynamic trigger gets the trigger bit alone, not the live
// one.
int GroupOf(BodyMode mode, bool trigger) {
    if (trigger) return kTriggerGroup;
    return mode == BodyMode::Dynamic ? kLiveGroup : kStillGroup;
}

// Bullet needs each side's group in the other's mask. A still body's mask is 64 + 256 = 320, which
// lacks its own group 128, so two still bodies fail the test. A trigger's mask lacks 256, so two
// triggers never pair either.
int MaskOf(BodyMode mode, bool trigger) {
    if (trigger) return kLiveGroup | kStillGroup;
    return mode == BodyMode::Dynamic ? kLiveGroup | kStillGroup | kTriggerGroup : kLiveGroup | kTriggerGroup;
}

/// Decides which broadphase pairs exist: the group bits and the layer matrix, each checked both
/// ways; a trigger meets a body when either carries a rigidbody.
class PairFilter final : public btOverlapFilterCallback {
public:
    // Keeps a reference, not a copy: a matrix assigned later is seen at once, and the matrix must
    // outlive the filter.
    explicit PairFilter(const LayerCollisionMatrix& layers) : layers_(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const PhysicsBody* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsBody* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // An object without a body record has no layer or owner to compare, so the group bits
        // alone have decided.
        if (a == nullptr || b == nullptr) return true;
        if (!layers_.Collides(a->layer, b->layer)) return false;
        // Colliders under the same rigidbody carry the same owner id and must not push each other
        // apart. An id of 0 means no rigidbody above, so two such colliders are not taken for
        // parts of one object.
        if (a->owner != 0 && a->owner == b->owner) return false;
        if (a->IsTrigger() || b->IsTrigger()) return a->rigidbody != nullptr || b->rigidbody != nullptr;
        return true;
    }

private:
    const LayerCollisionMatrix& layers_;
};

// Compares squared distances, which saves a square root, and counts touching as overlap. For a box
// the centre is moved into the box's frame and clamped to the half extents, giving the closest
// point of the box. With half extents of 1, a centre at (3, 0, 0) clamps to (1, 0, 0); the squared
// distance 4 is within a radius of 2. A centre inside the box clamps to itself, at distance 0.
bool Overlaps(const PhysicsBody& body, const btVector3& center, float radius) {
    const btTransform& pose = body.rb->getWorldTransform();
    if (body.geometry.kind == ColliderShape::Kind::Sphere) {
        const btScalar reach = radius + body.geometry.radius;
        return (center - pose.getOrigin()).length2() <= reach * reach;
    }
    const btVector3 local = pose.invXform(center);
    const Vector3& h = body.geometry.halfExtents;
    const btVector3 closest(std::clamp(local.x(), -h.x, h.x), std::clamp(local.y(), -h.y, h.y),
                            std::clamp(local.z(), -h.z, h.z));
    return (local - closest).length2() <= radius * radius;
}

// The filter shared by ray and sphere queries: a layer mask of 5 (binary 101) lets through layers
// 0 and 2. The layer is used as a shift count, so it has to be within 0 to 31.
bool Accepts(const PhysicsBody* body, std::uint32_t layerMask, bool hitTriggers) {
    return body != nullptr && ((layerMask >> body->layer) & 1u) != 0 && (hitTriggers || !body->IsTrigger());
}

/// The broadphase's candidates along a ray, each tested exactly against our own shape (a slab
/// test for boxes): far cheaper than Bullet's general convex cast. As usual for game rays, a
/// collider that contains the ray's origin is not hit.
class RayQuery final : public btBroadphaseRayCallback {
public:
    // The direction must have unit length, as the tests below treat the ray parameter as a
    // distance. Starting best_ at the ray's length makes the length limit and the search for the
    // nearest hit one and the same comparison.
    RayQuery(const btVector3& from, const btVector3& direction, float length, std::uint32_t layerMask,
             bool hitTriggers)
        : from_(from),
          direction_(direction),
          best_(length),
          layerMask_(layerMask),
          hitTriggers_(hitTriggers) {
        for (int i = 0; i < 3; ++i) {
            // A large number stands in for the infinite inverse of a zero component, which avoids
            // a division by zero. The signs tell the broadphase which corner of a bounding box the
            // ray meets first on each axis.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
        }
        // Stays at the full length while best_ shrinks, so candidates behind the current hit may
        // still be offered; the shape tests reject them.
        m_lambda_max = length;
    }

    const PhysicsBody* hit = nullptr;
    btVector3 normal{0, 0, 0};
    float distance() const { return best_; }

    // No order of candidates is assumed: each nearer hit replaces the last one, and the search
    // goes on after a hit because a later candidate may be nearer still.
    bool process(const btBroadphaseProxy* proxy) override {
        const PhysicsBody* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!Accepts(body, layerMask_, hitTriggers_)) return true;
        const btTransform& pose = body->rb->getWorldTransform();
        if (body->geometry.kind == ColliderShape::Kind::Sphere) {
            TestSphere(*body, pose.getOrigin());
        } else {
            TestBox(*body, pose);
        }
        return true;
    }

private:
    // Solves t * t + 2 * b * t + c = 0 for the nearer root. A ray from the origin along +x towards
    // a sphere of radius 1 at (5, 0, 0) has b = -5 and c = 24, so the discriminant is 1 and t = 5
    // - 1 = 4. The normal there is (-1, 0, 0).
    void TestSphere(const PhysicsBody& body, const btVector3& centre) {
        const btVector3 offset = from_ - centre;
        const btScalar r = body.geometry.radius;
        const btScalar c = offset.length2() - r * r;
        if (c < 0.0f) return;  // inside
        const btScalar b = offset.dot(direction_);
        const btScalar discriminant = b * b - c;
        if (discriminant < 0.0f) return;
        const btScalar t = -b - std::sqrt(discriminant);
        // A negative t means the sphere lies behind the origin. At equal distance the earlier hit
        // stays.
        if (t < 0.0f || t >= best_) return;
        best_ = t;
        hit = &body;
        normal = (from_ + direction_ * t - centre).normalized();
    }

    // Cuts the ray with the box's three pairs of faces: near is the last entry, far the first
    // exit, and the ray misses once near passes far. For half extents of 1 at the origin and a ray
    // from (-5, 0.5, 0) along +x, the x faces give 4 and 6, while y and z are parallel and within
    // bounds. The hit is at 4 with normal (-1, 0, 0).
    void TestBox(const PhysicsBody& body, const btTransform& pose) {
        const btVector3 origin = pose.invXform(from_);
        // A rotation's transpose is its inverse. As a rotation keeps lengths, distances found in
        // the box's frame hold in the world and can be compared with best_ directly.
        const btVector3 direction = pose.getBasis().transpose() * direction_;
        const Vector3& h = body.geometry.halfExtents;
        const btScalar half[3] = {h.x, h.y, h.z};
        btScalar near = -BT_LARGE_FLOAT;
        btScalar far = BT_LARGE_FLOAT;
        int axis = -1;
        btScalar side = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this pair of faces never crosses them: it misses if it starts
            // outside them, and otherwise this axis sets no limit. Leaving early also avoids
            // dividing by almost zero.
            if (std::abs(direction[i]) < 1e-9f) {
                if (std::abs(origin[i]) > half[i]) return;
                continue;
            }
            const btScalar inverse = 1.0f / direction[i];
            btScalar t1 = (-half[i] - origin[i]) * inverse;
            btScalar t2 = (half[i] - origin[i]) * inverse;
            // The ray enters through the face that looks back at it: moving towards +x it meets
            // the -x face. The sign is taken from the direction, so the swap below does not affect
            // it.
            const btScalar entrySide = direction[i] > 0.0f ? -1.0f : 1.0f;
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > near) {
                near = t1;
                axis = i;
                side = entrySide;
            }
            far = std::min(far, t2);
            if (near > far) return;
        }
        if (axis < 0 || near < 0.0f || near >= best_) return;  // no entry, inside, or farther
        best_ = near;
        hit = &body;
        btVector3 local(0, 0, 0);
        // In the box's frame the normal is a unit vector along the axis entered last; the basis
        // then turns it into world space.
        local[axis] = side;
        normal = pose.getBasis() * local;
    }

    btVector3 from_;
    btVector3 direction_;
    btScalar best_;
    std::uint32_t layerMask_;
    bool hitTriggers_;
};

/// Broadphase candidates, then the exact sphere test (cheaper than a contact test, and no near
/// misses).
class SphereQuery final : public btBroadphaseAabbCallback {
public:
    SphereQuery(const btVector3& center, float radius, std::uint32_t layerMask, bool hitTriggers)
        : center_(center), radius_(radius), layerMask_(layerMask), hitTriggers_(hitTriggers) {}

    std::span<Collider*> buffer;
    std::vector<Collider*>* list = nullptr;
    int count = 0;

    // Serves both overlap queries: a list, if set, takes every match, otherwise matches go into
    // the fixed buffer. Once the buffer is full, further matches are dropped and not counted, so
    // count is the number of slots filled.
    bool process(const btBroadphaseProxy* proxy) override {
        const PhysicsBody* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!Accepts(body, layerMask_, hitTriggers_) || !Overlaps(*body, center_, radius_)) return true;
        if (list != nullptr) {
            list->push_back(body->collider);
            ++count;
            return true;
        }
        if (static_cast<std::size_t>(count) < buffer.size())
            buffer[static_cast<std::size_t>(count++)] = body->collider;
        return true;
    }

private:
    btVector3 center_;
    float radius_;
    std::uint32_t layerMask_;
    bool hitTriggers_;
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Longer rays lose precision in single-precision arithmetic.
constexpr float kLongestRay = 10000.0f;

// Choices for the whole process, copied by each system while it is constructed; a later change
// reaches only systems created afterwards.
std::atomic<bool> gOwnBoxContacts{true};
std::atomic<bool> gOwnWorld{true};

// This function and the two below switch on the same flag, so dispatcher, broadphase and world are
// replaced as a set and never mixed with Bullet's own.
std::unique_ptr<btCollisionDispatcher> MakeDispatcher(const PhysicsParts& parts,
                                                      btCollisionConfiguration* configuration) {
    if (parts.world) return std::make_unique<CollisionDispatcher>(configuration);
    return std::make_unique<btCollisionDispatcher>(configuration);
}

std::unique_ptr<btBroadphaseInterface> MakeBroadphase(const PhysicsParts& parts) {
    if (parts.world) return std::make_unique<DeferredBroadphase>();
    return std::make_unique<btDbvtBroadphase>();
}

std::unique_ptr<btDiscreteDynamicsWorld> MakeWorld(const PhysicsParts& parts, btDispatcher* dispatcher,
                                                   btBroadphaseInterface* broadphase,
                                                   btConstraintSolver* solver,
                                                   btCollisionConfiguration* configuration) {
    if (parts.world) return std::make_unique<DynamicsWorld>(dispatcher, broadphase, solver, configuration);
    return std::make_unique<btDiscreteDynamicsWorld>(dispatcher, broadphase, solver, configuration);
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// Set-up

PhysicsSystem::PhysicsSystem(World& world, Key)
    : world_(world),
      parts_(Parts()),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      boxBox_(std::make_unique<BoxBoxCreateFunc>()),
      dispatcher_(MakeDispatcher(parts_, configuration_.get())),
      broadphase_(MakeBroadphase(parts_)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      contactSolver_(std::make_unique<ContactSolver>()),
      dynamics_(MakeWorld(parts_, dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())),
      filter_(std::make_unique<PairFilter>(layers_)),
      keeper_(std::make_unique<DebrisKeeper>(*this)) {
    // Replaces the box against box algorithm only; other shape pairs keep the one from the default
    // configuration. The dispatcher stores a bare pointer, so boxBox_ has to live as long as the
    // dispatcher is in use.
    if (parts_.boxContacts) {
        dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxBox_.get());
        dispatcher_->setNearCallback(BoxNearCallback);
    }
    dynamics_->setGravity(ToBullet(gravity_));
    ApplySolverSettings();
    // Only moving bodies need their bounds refreshed every step; the rest are refreshed when
    // their transform changes.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

// Bullet bodies have to leave the world before their records are freed. Colliders and rigidbodies
// may outlive the system, so their pointers to the records are cleared first.
PhysicsSystem::~PhysicsSystem() {
    dynamics_->getPairCache()->setOverlapFilterCallback(nullptr);
    for (auto& body : bodies_) {
        if (body->inWorld) dynamics_->removeRigidBody(body->rb.get());
        body->collider->body_ = nullptr;
        body->collider->system_ = nullptr;
        if (body->rigidbody != nullptr) body->rigidbody->body_ = nullptr;
    }
    bodies_.clear();
}

// Creates the system on first use, so callers need not set physics up beforehand.
PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (auto* system = world.GetSystem<PhysicsSystem>()) return *system;
    return world.AddSystem<PhysicsSystem>(world, Key{});
}

// Relaxed order is enough because neither flag guards other data. The two stores are separate, so
// a concurrent reader may see one new value and one old.
void PhysicsSystem::UseParts(const PhysicsParts& parts) {
    gOwnBoxContacts.store(parts.boxContacts, std::memory_order_relaxed);
    gOwnWorld.store(parts.world, std::memory_order_relaxed);
}

PhysicsParts PhysicsSystem::Parts() {
    PhysicsParts parts;
    parts.boxContacts = gOwnBoxContacts.load(std::memory_order_relaxed);
    parts.world = gOwnWorld.load(std::memory_order_relaxed);
    return parts;
}

// Bullet passes new world gravity on to active bodies only, so sleeping ones are set here, and
// woken, since their resting place may no longer hold. Bodies that are not live need nothing:
// Bullet gives them the world's gravity if they are added again as dynamic bodies.
void PhysicsSystem::SetGravity(const Vector3& gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBullet(gravity));
    for (PhysicsBody* body : live_)
        if (body->rigidbody != nullptr && body->rigidbody->useGravity()) {
            body->rb->setGravity(ToBullet(gravity));
            body->rb->activate(true);
        }
}

// Works on a copy so that SetLayerMatrix can still compare old and new. With a layer out of range
// the copy stays equal and nothing is rebuilt.
void PhysicsSystem::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    LayerCollisionMatrix matrix = layers_;
    matrix.SetCollides(layerA, layerB, !ignore);
    SetLayerMatrix(matrix);
}

void PhysicsSystem::SetLayerMatrix(const LayerCollisionMatrix& matrix) {
    // Collects one bit for each layer whose row differs. Ignoring layers 3 and 5 alters rows 3 and
    // 5, so changed is 8 + 32 = 40 and only bodies on those two layers are put back. An equal
    // matrix costs no rebuild at all.
    std::uint32_t changed = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (matrix.Row(layer) != layers_.Row(layer)) changed |= 1u << layer;
    if (changed == 0) return;
    // Must come before the rebuilds: adding a body asks the filter, which reads this very matrix.
    layers_ = matrix;
    // Existing pairs were filtered under the old matrix: put the bodies of the changed layers
    // back, awake, since what held them up may be gone.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        PhysicsBody& body = *bodies_[i];
        if (((changed >> body.layer) & 1u) == 0) continue;
        Disturb(body);
        // Counted here because a frozen body thaws through Rebuild directly, without passing
        // through Wake.
        if (body.mode == BodyMode::Frozen) ++wakes_;
        Rebuild(body, body.mode == BodyMode::Frozen ? WantedMode(body) : body.mode);
    }
}

// Holds the settings to usable values: at least one iteration and no negative residual threshold.
// The system owns both solvers for its whole life, so the choice can change at run time without
// leaving Bullet a dangling pointer.
void PhysicsSystem::ApplySolverSettings() {
    btContactSolverInfo& solver = dynamics_->getSolverInfo();
    solver.m_numIterations = std::max(1, debris_.solverIterations);
    solver.m_splitImpulse = debris_.splitImpulse ? 1 : 0;
    solver.m_leastSquaresResidualThreshold = std::max(0.0f, debris_.leastSquaresResidual);
    contactSolver_->centralFrictionSpeed = debris_.centralFrictionSpeed;
    dynamics_->setConstraintSolver(debris_.ownSolver ? static_cast<btConstraintSolver*>(contactSolver_.get())
                                                     : solver_.get());
}

void PhysicsSystem::SetDebrisSettings(const DebrisSettings& settings) {
    debris_ = settings;
    ApplySolverSettings();
    if (debris_.enabled) return;
    // With debris handling off, the keeper's MarkDisturbing, Touching and AfterStep are no longer
    // called, so bodies frozen so far are brought back to their normal modes now.
    std::vector<PhysicsBody*> frozen;
    for (auto& body : bodies_)
        if (body->mode == BodyMode::Frozen) frozen.push_back(body.get());
    for (PhysicsBody* body : frozen) Wake(*body);
}

// -------------------------------------------------------------------------------------------------
// The step

void PhysicsSystem::FixedStep(float dt) {
    // While this is set, Register refuses new bodies. It is cleared before the trigger events go
    // out, so that handlers may add colliders.
    stepping_ = true;
    // Moved transforms come first because taking them in reports disturbed regions to the keeper.
    // The keeper then acts on these before Bullet runs, so debris that lost its support can move
    // in this same step.
    SyncTransforms();
    keeper_->WakeDisturbed();
    // With 0 substeps Bullet advances by exactly dt and keeps no time over for a later call.
    dynamics_->stepSimulation(dt, 0, dt);

    if (debris_.enabled) keeper_->MarkDisturbing();
    ScanContacts();
    // The records, Bullet bodies and transforms lie scattered: each is fetched a few bodies ahead.
    constexpr std::size_t kRecords = 16;
    // The record is fetched 16 bodies ahead and what it points to 8 ahead. At i = 0 record 16 is
    // requested; at i = 8 that record is read to find its Bullet body and transform, which are
    // used at i = 16.
    constexpr std::size_t kBodies = 8;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        if (i + kRecords < live_.size()) Prefetch(live_[i + kRecords], sizeof(PhysicsBody));
        if (i + kBodies < live_.size()) {
            const PhysicsBody& ahead = *live_[i + kBodies];
            Prefetch(ahead.rb.get(), sizeof(btCollisionObject));
            Prefetch(ahead.transform, sizeof(Transform));
        }
        PhysicsBody* body = live_[i];
        if (!body->rb->isActive()) continue;
        body->WritePoseToTransform();
        // Writing the pose changes the transform's version. Noting the new one keeps the next
        // SyncTransforms from taking Bullet's own movement for an outside change, which would
        // disturb neighbours and rebuild or reactivate bodies for nothing.
        syncs_[body->index].version = body->transform->Version();
    }
    if (debris_.enabled) keeper_->AfterStep(dt);
    triggers_.EndStep(triggerEvents_);
    stepping_ = false;
    DeliverTriggerEvents();
    removed_ += keeper_->RemoveFallen();
}

// Reads the manifolds left by the step just made. Trigger pairs go to the overlap tracking; solid
// pairs are counted and, with debris handling on, reported to the keeper.
void PhysicsSystem::ScanContacts() {
    triggers_.BeginStep();
    contactPoints_ = 0;
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        PhysicsBody* a = BodyOf(manifold->getBody0());
        PhysicsBody* b = BodyOf(manifold->getBody1());
        if (a == nullptr || b == nullptr) continue;
        if (a->IsTrigger() || b->IsTrigger()) {
            // A manifold alone does not prove an overlap, since Bullet also keeps points for
            // shapes that are close but apart. One point with a distance of 0 or less settles it;
            // a pair without such a point is still observed, as not overlapping.
            bool overlapping = false;
            for (int p = 0; p < manifold->getNumContacts() && !overlapping; ++p)
                overlapping = manifold->getContactPoint(p).getDistance() <= 0.0f;
            triggers_.Observe(*a, *b, overlapping);
        } else {
            contactPoints_ += manifold->getNumContacts();
            if (debris_.enabled) keeper_->Touching(*a, *b, *manifold);
        }
    }
}

void PhysicsSystem::DeliverTriggerEvents() {
    if (triggerEvents_.empty()) return;
    // Moves the batch aside, so the loop does not walk a vector that may be filled again while
    // handlers run. Swapping also lets both vectors keep their storage from step to step.
    delivering_.swap(triggerEvents_);
    const auto send = [this](bool enter, SceneObject& target, Collider& other) {
        if (enter) {
            world_.SendTriggerEnter(target, other);
        } else {
            world_.SendTriggerExit(target, other);
        }
    };
    for (const TriggerEvent& event : delivering_) {
        // Each call may destroy or deactivate either object: look both up again.
        Collider* trigger = event.trigger.Get();
        Collider* other = event.other.Get();
        // An exit is still sent when a collider has merely been switched off; it is dropped only
        // if one of the two no longer exists.
        if (trigger == nullptr || other == nullptr) continue;
        // A collider switched off by an earlier handler of this batch no longer enters anything.
        if (event.enter && !(trigger->IsActiveAndEnabled() && other->IsActiveAndEnabled())) continue;
        // The trigger's object hears of the other collider first, then the other object hears of
        // the trigger.
        send(event.enter, trigger->GetSceneObject(), *other);
        trigger = event.trigger.Get();
        other = event.other.Get();
        if (trigger == nullptr || other == nullptr) continue;
        send(event.enter, other->GetSceneObject(), *trigger);
    }
    delivering_.clear();
}

// Comparing version numbers finds moved transforms without reading the body records, so a still
// body costs one comparison.
void PhysicsSystem::SyncTransforms() {
    for (std::size_t i = 0; i < syncs_.size(); ++i)
        if (syncs_[i].transform->Version() != syncs_[i].version) SyncBody(*bodies_[i]);
}

// Brings in a transform changed from outside. A pure move takes the short path, setting the pose
// and bounds in place; a change of size needs a new shape, and so a full rebuild.
void PhysicsSystem::SyncBody(PhysicsBody& body) {
    syncs_[body.index].version = body.transform->Version();
    const Vector3 scale = glm::abs(body.transform->lossyScale());
    // Sizes are compared without sign, so mirroring an object is no change. The tolerance absorbs
    // rounding: going from 1 to 1.000001 keeps the shape, going from 1 to 2 replaces it.
    if (glm::any(glm::greaterThan(glm::abs(scale - body.scale), Vector3(1e-5f)))) {
        Disturb(body);
        body.RebuildShape();
        Rebuild(body, body.mode);
        Disturb(body);
        return;
    }
    // The old place may have held frozen bodies up; the new one may overlap some.
    if (!body.IsTrigger()) Disturb(body);
    const btTransform pose = body.PoseFromTransform();
    body.rb->setWorldTransform(pose);
    body.rb->setInterpolationWorldTransform(pose);
    if (body.mode == BodyMode::Frozen) {
        Wake(body);
    } else if (body.mode == BodyMode::Dynamic) {
        body.rb->activate(true);
    }
    // Automatic bounds updates are off for resting bodies, so without this call the broadphase
    // would go on finding the body at its old place.
    if (body.inWorld) dynamics_->updateSingleAabb(body.rb.get());
    if (!body.IsTrigger()) Disturb(body);
}

// -------------------------------------------------------------------------------------------------
// Bodies

BodyMode PhysicsSystem::WantedMode(const PhysicsBody& body) const {
    if (body.rigidbody == nullptr) return BodyMode::Static;
    return body.rigidbody->isKinematic() ? BodyMode::Kinematic : BodyMode::Dynamic;
}

// Reads layer, trigger flag, owner and rigidbody settings afresh, so callers change the components
// first and then call this. The body is out of the world while its mass, flags and filter bits
// change, and adding it back makes Bullet form its pairs anew.
void PhysicsSystem::Rebuild(PhysicsBody& body, BodyMode mode) {
    // Bullet sorts a body into its lists when it is added: a body changed in place keeps
    // being treated as what it was (a kinematic body made dynamic in place never moves).
    btRigidBody& rb = *body.rb;
    if (body.inWorld) {
        dynamics_->removeRigidBody(&rb);
        body.inWorld = false;
    }
    // Has to be read before the mode is overwritten: it decides below whether the body keeps its
    // velocity or starts from rest.
    const bool wasLive = body.mode == BodyMode::Dynamic;
    body.mode = mode;
    body.layer = body.collider->GetSceneObject().layer();
    body.trigger = body.collider->isTrigger();
    const Rigidbody* owner = body.collider->GetSceneObject().GetComponentInParent<Rigidbody>();
    body.owner = owner != nullptr ? owner->GetSceneObject().GetInstanceID() : 0;
    // The transform may have changed since the last sync. Its pose is taken now and its version
    // noted, so the next SyncTransforms does not handle the same change again.
    if (syncs_[body.index].version != body.transform->Version()) {
        syncs_[body.index].version = body.transform->Version();
        if (glm::any(glm::greaterThan(glm::abs(glm::abs(body.transform->lossyScale()) - body.scale),
                                      Vector3(1e-5f))))
            body.RebuildShape();
        rb.setWorldTransform(body.PoseFromTransform());
    }
    rb.setInterpolationWorldTransform(rb.getWorldTransform());

    const Rigidbody* settings = body.rigidbody;
    if (mode == BodyMode::Dynamic && settings != nullptr) {
        btVector3 inertia(0, 0, 0);
        body.shape->calculateLocalInertia(settings->mass(), inertia);
        rb.setMassProps(settings->mass(), inertia);
        const RigidbodyConstraints c = settings->constraints();
        // A factor of 0 blocks movement along a world axis: FreezePositionY alone gives (1, 0, 1).
        rb.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                     HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                     HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        rb.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                      HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                      HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
        // Bullet damps by (1 - d) per second.
        rb.setDamping(1.0f - std::exp(-settings->drag()), 1.0f - std::exp(-settings->angularDrag()));
        // Without the flag, Bullet hands the body the world's gravity when it is added below. With
        // the flag, Bullet leaves the body's gravity alone, so an earlier value has to be zeroed
        // here.
        if (settings->useGravity()) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        // Our bodies are boxes and spheres, whose gyroscopic term is negligible.
        rb.setFlags(rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        rb.updateInertiaTensor();
        // A body that was already dynamic keeps its motion through a change of layer or mass; one
        // coming from another mode starts at rest.
        if (!wasLive) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
    } else {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.updateInertiaTensor();
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.clearForces();
        rb.forceActivationState(ISLAND_SLEEPING);
    }
    // Kinematic bodies are teleported to their transforms (no velocity of their own), which is
    // exactly what a static Bullet body does when moved; as static bodies they stay out of
    // every per-body pass of Bullet's step, so an intact sculpture costs next to nothing.
    // setMassProps sets the static flag for a mass of 0: the kind flags go last.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (mode != BodyMode::Dynamic) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (body.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);

    dynamics_->addRigidBody(&rb, GroupOf(mode, body.trigger), MaskOf(mode, body.trigger));
    // A trigger never sleeps, so Bullet looks at each of its pairs on every step and its
    // contact manifolds always tell who is inside (triggers are few).
    if (body.IsTrigger()) rb.forceActivationState(DISABLE_DEACTIVATION);
    body.inWorld = true;
    SetLive(body, mode == BodyMode::Dynamic);
    // Only a body that has just become dynamic gets new calm time and wake positions; rebuilding
    // one that was dynamic already leaves them running.
    if (mode == BodyMode::Dynamic && !wasLive) {
        body.calmTime = 0.0f;
        body.wakeReference = rb.getWorldTransform().getOrigin();
        body.wokenAt = body.wakeReference;
    }
}

// Keeps live_ dense by moving its last entry into the gap, with body.live as the body's own
// position or -1. Removing A from [A, B, C] gives [C, B] and sets C's position to 0. When the body
// is itself the last entry it is written over itself, which is why its -1 is stored last.
void PhysicsSystem::SetLive(PhysicsBody& body, bool live) {
    if (live == (body.live >= 0)) return;
    if (live) {
        body.live = static_cast<std::ptrdiff_t>(live_.size());
        live_.push_back(&body);
        return;
    }
    PhysicsBody* last = live_.back();
    live_[static_cast<std::size_t>(body.live)] = last;
    last->live = body.live;
    live_.pop_back();
    body.live = -1;
    body.disturbing = false;
}

// Reports the body's present bounds to the keeper. A body outside the world is skipped, so this
// has to run before a removal, and before a move or resize if the old place matters.
void PhysicsSystem::Disturb(const PhysicsBody& body) {
    if (!body.inWorld) return;
    btVector3 min;
    btVector3 max;
    body.Bounds(min, max);
    keeper_->Disturb(min, max, body.owner);
}

// Reports a flat region at the height of the body's top. For bounds from (0, 0, 0) to (4, 1, 4)
// the inset is 1, which gives x and z from 1 to 3 at y = 1.
void PhysicsSystem::DisturbAbove(const PhysicsBody& body) {
    if (!body.inWorld) return;
    btVector3 min;
    btVector3 max;
    body.Bounds(min, max);
    // Half the footprint, so that side neighbours (whose bounds touch this one's) stay out.
    const btVector3 inset = (max - min) * btScalar(0.25);
    keeper_->Disturb(btVector3(min.x() + inset.x(), max.y(), min.z() + inset.z()),
                     btVector3(max.x() - inset.x(), max.y(), max.z() - inset.z()), body.owner);
}

// The queue mark is cleared even if the body is no longer frozen, so a stale request does not keep
// it marked. The wake is counted only when there is something to thaw.
void PhysicsSystem::Wake(PhysicsBody& body) {
    body.wakeQueued = false;
    if (body.mode != BodyMode::Frozen) return;
    ++wakes_;
    Rebuild(body, WantedMode(body));
    // A body that starts to fall from rest leaves its contacts before it is fast enough to wake
    // what rests on it, which would then hang in the air: wake that now, one step a layer.
    if (body.mode == BodyMode::Dynamic) DisturbAbove(body);
}

// -------------------------------------------------------------------------------------------------
// Registration

void PhysicsSystem::Register(Collider& collider) {
    // Only a Bullet callback could get here during the step; the body stays out of the world.
    ENGINE_ASSERT(!stepping_, "a physics body was added during the physics step");
    // Registering a collider a second time does nothing, so one collider never has two bodies.
    if (stepping_ || collider.body_ != nullptr) return;
    auto owned = std::make_unique<PhysicsBody>(collider, nextId_++);
    PhysicsBody& body = *owned;
    // Taken before the push, so it is the slot that the record and its sync entry both get; the
    // two arrays must grow together.
    body.index = bodies_.size();
    bodies_.push_back(std::move(owned));
    syncs_.push_back(SyncEntry{body.transform, body.transform->Version()});
    collider.body_ = &body;
    // A rigidbody drives a single body: the first collider registered on its object claims it, and
    // later ones there find it taken and stay static. If the rigidbody arrives after the collider,
    // AttachRigidbody makes the link instead.
    if (auto* rigidbody = collider.GetSceneObject().GetComponent<Rigidbody>();
        rigidbody != nullptr && rigidbody->system_ == this && rigidbody->body_ == nullptr) {
        body.rigidbody = rigidbody;
        rigidbody->body_ = &body;
    }
    Rebuild(body, WantedMode(body));
    if (!body.IsTrigger()) Disturb(body);
}

// Undoes Register, in an order that matters: the region is reported while the body still has a
// place in the world, and the list of live bodies, the trigger pairs and the components let go of
// the record before it is freed.
void PhysicsSystem::Unregister(Collider& collider) {
    PhysicsBody* body = collider.body_;
    if (body == nullptr) return;
    if (!body->IsTrigger()) Disturb(*body);
    if (body->inWorld) dynamics_->removeRigidBody(body->rb.get());
    body->inWorld = false;
    SetLive(*body, false);
    triggers_.Forget(*body);
    if (body->rigidbody != nullptr) body->rigidbody->body_ = nullptr;
    collider.body_ = nullptr;
    // Copied out because the record is destroyed when the last one moves into its slot. With 5
    // bodies and index 1 removed, body 4 moves to slot 1 in both arrays and its index becomes 1;
    // when the last body is removed, popping is enough.
    const std::size_t index = body->index;
    if (index + 1 != bodies_.size()) {
        bodies_[index] = std::move(bodies_.back());
        syncs_[index] = syncs_.back();
        bodies_[index]->index = index;
    }
    bodies_.pop_back();
    syncs_.pop_back();
}

// Binds the rigidbody to the first collider of its object that has a body in this system and no
// rigidbody yet, then stops. If there is none, a collider registered later can still claim it.
void PhysicsSystem::AttachRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.body_ != nullptr) return;
    for (Collider* collider : rigidbody.GetSceneObject().GetComponents<Collider>()) {
        PhysicsBody* body = collider->body_;
        if (body == nullptr || collider->system_ != this || body->rigidbody != nullptr) continue;
        Disturb(*body);
        body->rigidbody = &rigidbody;
        rigidbody.body_ = body;
        Rebuild(*body, WantedMode(*body));
        return;
    }
}

void PhysicsSystem::DetachRigidbody(Rigidbody& rigidbody) {
    PhysicsBody* body = rigidbody.body_;
    if (body == nullptr) return;
    // Both links are cut before anything else, so the calls below already see a body without a
    // rigidbody.
    rigidbody.body_ = nullptr;
    body->rigidbody = nullptr;
    if (!rigidbody.GetSceneObject().ActiveInHierarchy()) {
        // The whole object is leaving: its collider goes too, at once.
        Unregister(*body->collider);
        return;
    }
    Disturb(*body);
    Rebuild(*body, BodyMode::Static);
}

// The region is reported before and after, since the old shape may have held something up and the
// new one may reach further.
void PhysicsSystem::ColliderChanged(PhysicsBody& body) {
    Disturb(body);
    body.RebuildShape();
    BodyChanged(body);
    Disturb(body);
}

void PhysicsSystem::BodyChanged(PhysicsBody& body) {
    // Any change brings a frozen body back to life: it may now fall, or meet other layers.
    // Any change may also take away what holds its frozen neighbours up.
    const BodyMode wanted = WantedMode(body);
    // Thawing here goes through Rebuild and not Wake, so the count is kept by hand.
    if (body.mode == BodyMode::Frozen) ++wakes_;
    Disturb(body);
    Rebuild(body, wanted);
}

// -------------------------------------------------------------------------------------------------
// Queries

bool PhysicsSystem::HitsTriggers(QueryTriggers triggers) const {
    return triggers == QueryTriggers::UseGlobal ? queriesHitTriggers_ : triggers == QueryTriggers::Collide;
}

// Leaves hit untouched on a miss. The direction may have any length above 0; it is normalized
// first, so distances come out in world units and not in multiples of the direction.
bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                            float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) const {
    const float length = glm::length(direction);
    // The comparisons are written negated so that a NaN, which fails every comparison, is rejected
    // as well. An infinite maxDistance passes and is cut to the longest ray below.
    if (!(maxDistance > 0.0f) || !(length > 0.0f) || !Finite(origin) || !Finite(direction) ||
        !std::isfinite(length))
        return false;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBullet(origin);
    const btVector3 unit = ToBullet(direction / length);
    RayQuery query(from, unit, reach, layerMask, HitsTriggers(triggers));
    broadphase_->rayTest(from, from + unit * reach, query);
    if (query.hit == nullptr) return false;
    hit.distance = query.distance();
    hit.point = FromBullet(from + unit * hit.distance);
    hit.normal = FromBullet(query.normal);
    hit.collider = query.hit->collider;
    return true;
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggers triggers) const {
    RaycastHit hit;
    if (!Raycast(origin, direction, hit, maxDistance, layerMask, triggers)) return std::nullopt;
    return hit;
}

// A radius of 0 is allowed and asks which colliders contain the point. The broadphase searches the
// cube around the sphere, from -2 to 2 on each axis for radius 2 at the origin, and the exact test
// drops what lies only in the corners.
std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& center, float radius,
                                                    std::uint32_t layerMask, QueryTriggers triggers) const {
    std::vector<Collider*> found;
    if (!(radius >= 0.0f) || !Finite(center) || !std::isfinite(radius)) return found;
    SphereQuery query(ToBullet(center), radius, layerMask, HitsTriggers(triggers));
    query.list = &found;
    broadphase_->aabbTest(ToBullet(center - Vector3(radius)), ToBullet(center + Vector3(radius)), query);
    return found;
}

// Returns how many entries were written, at most results.size(); entries beyond that keep their
// old contents. If more colliders match than fit, the broadphase's order decides which are kept,
// not their distance.
int PhysicsSystem::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                         std::uint32_t layerMask, QueryTriggers triggers) const {
    if (!(radius >= 0.0f) || !Finite(center) || !std::isfinite(radius) || results.empty()) return 0;
    SphereQuery query(ToBullet(center), radius, layerMask, HitsTriggers(triggers));
    query.buffer = results;
    broadphase_->aabbTest(ToBullet(center - Vector3(radius)), ToBullet(center + Vector3(radius)), query);
    return query.count;
}

// Counts the modes by walking the bodies on each call, so the four mode counts add up to the
// total. Contact points come from the latest scan, while wakes and fallen bodies are running
// totals.
PhysicsStats PhysicsSystem::Stats() const {
    PhysicsStats stats;
    stats.bodies = static_cast<int>(bodies_.size());
    stats.contactPoints = contactPoints_;
    for (const auto& body : bodies_) {
        switch (body->mode) {
            case BodyMode::Static:
                ++stats.statics;
                break;
            case BodyMode::Kinematic:
                ++stats.kinematic;
                break;
            case BodyMode::Dynamic:
                ++stats.live;
                break;
            case BodyMode::Frozen:
                ++stats.frozen;
                break;
        }
    }
    stats.triggerPairs = static_cast<int>(triggers_.PairCount());
    stats.wakes = wakes_;
    stats.freezes = freezes_;
    stats.fellOut = removed_;
    return stats;
}

}  // namespace engine
