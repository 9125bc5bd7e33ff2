#include "engine/physics/DebrisKeeper.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

/// Collects the frozen bodies whose broadphase bounds meet a box, and wakes the sleeping live
/// ones there (Bullet would not: what changed near them is static to it).
class FrozenInBox final : public btBroadphaseAabbCallback {
public:
    explicit FrozenInBox(std::vector<PhysicsBody*>& out) : out_(out) {}
    int owner = 0;
    bool process(const btBroadphaseProxy* proxy) override {
        PhysicsBody* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (body == nullptr || (owner != 0 && body->owner == owner)) return true;
        if (body->mode == BodyMode::Dynamic && !body->rb->isActive()) body->rb->activate();
        if (body->mode == BodyMode::Frozen && !body->wakeQueued) {
            body->wakeQueued = true;
            out_.push_back(body);
        }
        return true;
    }

private:
    std::vector<PhysicsBody*>& out_;
};

}  // namespace

void DebrisKeeper::Disturb(const btVector3& min, const btVector3& max, int owner) {
    const btScalar margin = system_.debris_.wakeMargin;
    disturbed_.push_back(
        Box{min - btVector3(margin, margin, margin), max + btVector3(margin, margin, margin), owner});
}

void DebrisKeeper::WakeDisturbed() {
    if (disturbed_.empty()) return;
    // Collect first: waking re-adds bodies to the broadphase that is being searched.
    FrozenInBox collect(wake_);
    for (const Box& box : disturbed_) {
        collect.owner = box.owner;
        system_.broadphase_->aabbTest(box.min, box.max, collect);
    }
    disturbed_.clear();
    for (PhysicsBody* body : wake_) system_.Wake(*body);
    wake_.clear();
}

void DebrisKeeper::MarkDisturbing() {
    const DebrisSettings& settings = system_.debris_;
    const btScalar fast = settings.wakeSpeed * settings.wakeSpeed;
    const btScalar far = settings.wakeDistance * settings.wakeDistance;
    for (PhysicsBody* body : system_.live_) {
        const btVector3& position = body->rb->getWorldTransform().getOrigin();
        body->disturbing = body->rb->getLinearVelocity().length2() > fast ||
                           (position - body->wakeReference).length2() > far;
        if (body->disturbing) body->wakeReference = position;
    }
}

void DebrisKeeper::QueueWake(PhysicsBody& body) {
    if (body.wakeQueued) return;
    body.wakeQueued = true;
    wake_.push_back(&body);
}

void DebrisKeeper::Touching(PhysicsBody& a, PhysicsBody& b, const btPersistentManifold& manifold) {
    // The solver's impulses on a manifold act on its first body; the second gets the opposite.
    if (a.mode == BodyMode::Frozen && b.mode == BodyMode::Dynamic) {
        TouchingFrozen(a, b, manifold, 1);
    } else if (b.mode == BodyMode::Frozen && a.mode == BodyMode::Dynamic) {
        TouchingFrozen(b, a, manifold, -1);
    }
}

void DebrisKeeper::TouchingFrozen(PhysicsBody& frozen, const PhysicsBody& live,
                                  const btPersistentManifold& manifold, btScalar sign) {
    if (live.disturbing) QueueWake(frozen);
    if (frozen.wakeQueued || system_.debris_.pushFriction <= 0.0f) return;
    // What this step's solver gave the manifold's first body (a static body ignores it, which is
    // what may hold a heap up that would slide).
    btVector3 impulse(0, 0, 0);
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        impulse += point.m_normalWorldOnB * point.m_appliedImpulse +
                   point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                   point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
    }
    if (!frozen.pushed) {
        frozen.pushed = true;
        frozen.push.setValue(0, 0, 0);
        pushed_.push_back(&frozen);
    }
    frozen.push += impulse * sign;
}

void DebrisKeeper::WakePushed(float dt) {
    // A body that woke for a push and lay still until it froze again showed that its
    // neighbours hold that push: only a clearly larger one wakes it again, or the two would
    // trade wakes for ever.
    constexpr btScalar kHeldMargin = 1.25f;
    const btVector3 gravity = system_.dynamics_->getGravity();
    const btScalar g = gravity.length();
    const btVector3 up = g > 0 ? -gravity / g : btVector3(0, 1, 0);
    const btScalar friction = system_.debris_.pushFriction;
    for (PhysicsBody* body : pushed_) {
        body->pushed = false;
        if (body->mode != BodyMode::Frozen || body->rigidbody == nullptr) continue;
        const btScalar along = body->push.dot(up);
        const btScalar sideways = (body->push - up * along).length();
        const btScalar load = body->rigidbody->mass() * g * dt - std::min(along, btScalar(0));
        const btScalar ratio = load > 0 ? sideways / load : BT_LARGE_FLOAT;
        if (ratio > friction && ratio > body->pushHeld * kHeldMargin) {
            body->pushWoken = ratio;
            QueueWake(*body);
        }
    }
    pushed_.clear();
}

void DebrisKeeper::AfterStep(float dt) {
    WakePushed(dt);
    for (PhysicsBody* body : wake_) system_.Wake(*body);
    wake_.clear();

    const DebrisSettings& settings = system_.debris_;
    const btScalar linear = settings.calmLinearSpeed * settings.calmLinearSpeed;
    const btScalar angular = settings.calmAngularSpeed * settings.calmAngularSpeed;
    for (PhysicsBody* body : system_.live_) {
        const btRigidBody& rb = *body->rb;
        const bool calm = !rb.isActive() || (rb.getLinearVelocity().length2() < linear &&
                                             rb.getAngularVelocity().length2() < angular);
        body->calmTime = calm ? body->calmTime + dt : 0.0f;
        if (body->calmTime >= settings.calmTime && body->rigidbody != nullptr &&
            body->rigidbody->freezeWhenCalm())
            freeze_.push_back(body);
    }
    system_.freezes_ += static_cast<long long>(freeze_.size());
    const btScalar still = settings.wakeDistance * settings.wakeDistance;
    for (PhysicsBody* body : freeze_) {
        const bool stayed = (body->rb->getWorldTransform().getOrigin() - body->wokenAt).length2() < still;
        body->pushHeld = stayed ? std::max(body->pushHeld, body->pushWoken) : 0.0f;
        body->pushWoken = 0.0f;
    }
    for (PhysicsBody* body : freeze_) system_.Rebuild(*body, BodyMode::Frozen);
    freeze_.clear();
}

int DebrisKeeper::RemoveFallen() {
    const btScalar floor = system_.debris_.killHeight;
    for (PhysicsBody* body : system_.live_)
        if (body->rb->getWorldTransform().getOrigin().y() < floor && body->rigidbody != nullptr)
            fallen_.push_back(&body->rigidbody->GetSceneObject());
    // Collected first: each deactivation takes a body out of the live list.
    const int count = static_cast<int>(fallen_.size());
    for (SceneObject* object : fallen_) object->SetActive(false);
    fallen_.clear();
    return count;
}

}  // namespace engine
