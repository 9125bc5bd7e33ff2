#include "engine/physics/DebrisKeeper.h"

#include <cmath>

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

/// Adds a contact point that pushes `body` up to the bounds of its support.
void Support(PhysicsBody& body, const btVector3& point) {
    if (!body.supported) {
        body.supported = true;
        body.supportMin = point;
        body.supportMax = point;
        return;
    }
    body.supportMin.setMin(point);
    body.supportMax.setMax(point);
}

/// Whether `body`'s centre lies over the bounds of its supporting contact points (seen from
/// above): a cube with its centre beyond an edge is tipping over, not resting.
bool OverSupport(const PhysicsBody& body) {
    constexpr btScalar kSlack = 0.05f;
    const btVector3& centre = body.rb->getWorldTransform().getOrigin();
    return body.supported && centre.x() >= body.supportMin.x() - kSlack &&
           centre.x() <= body.supportMax.x() + kSlack && centre.z() >= body.supportMin.z() - kSlack &&
           centre.z() <= body.supportMax.z() + kSlack;
}

/// Whether `upper`'s centre lies within the support angle above `lower`'s (`up`: its cosine).
bool Above(const PhysicsBody& upper, const PhysicsBody& lower, btScalar up) {
    const btVector3 offset =
        upper.rb->getWorldTransform().getOrigin() - lower.rb->getWorldTransform().getOrigin();
    return offset.y() > 0.0f && offset.y() * offset.y() >= up * up * offset.length2();
}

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

void DebrisKeeper::DampCreep() {
    const DebrisSettings& settings = system_.debris_;
    const btScalar linear = settings.creepLinearSpeed * settings.creepLinearSpeed;
    const btScalar angular = settings.creepAngularSpeed * settings.creepAngularSpeed;
    const btScalar keep = settings.creepDamping;
    for (PhysicsBody* body : system_.live_) {
        if (!body->held || body->rigidbody == nullptr || !body->rigidbody->freezeWhenCalm()) continue;
        btRigidBody& rb = *body->rb;
        if (rb.getLinearVelocity().length2() >= linear || rb.getAngularVelocity().length2() >= angular)
            continue;
        rb.setLinearVelocity(rb.getLinearVelocity() * keep);
        rb.setAngularVelocity(rb.getAngularVelocity() * keep);
    }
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
        body->supported = false;
        body->sunk = false;
    }
}

void DebrisKeeper::QueueWake(PhysicsBody& body) {
    if (body.wakeQueued) return;
    body.wakeQueued = true;
    wake_.push_back(&body);
}

void DebrisKeeper::Touching(PhysicsBody& a, PhysicsBody& b, const btPersistentManifold& manifold) {
    const DebrisSettings& settings = system_.debris_;
    const btScalar up = std::cos(settings.supportAngle * SIMD_RADS_PER_DEG);
    bool sunk = false;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // The normal points from b towards a.
        const btScalar rise = point.m_normalWorldOnB.y();
        if (rise >= up) Support(a, point.getPositionWorldOnA());
        if (-rise >= up) Support(b, point.getPositionWorldOnB());
        sunk = sunk || -point.getDistance() > settings.maxSinking;
    }
    a.sunk = a.sunk || sunk;
    b.sunk = b.sunk || sunk;
    // Rubble: only a moving body under a frozen one wakes it, never debris that lands on it or
    // strikes it from the side. "Under" goes by the centres, not the contact points: a support
    // falling away has left its contact before it has moved far enough to count.
    if (a.mode == BodyMode::Frozen && b.mode == BodyMode::Dynamic && b.disturbing && Above(a, b, up))
        QueueWake(a);
    if (b.mode == BodyMode::Frozen && a.mode == BodyMode::Dynamic && a.disturbing && Above(b, a, up))
        QueueWake(b);
}

void DebrisKeeper::AfterStep(float dt) {
    for (PhysicsBody* body : wake_) system_.Wake(*body);
    wake_.clear();

    const DebrisSettings& settings = system_.debris_;
    const btScalar linear = settings.calmLinearSpeed * settings.calmLinearSpeed;
    const btScalar angular = settings.calmAngularSpeed * settings.calmAngularSpeed;
    for (PhysicsBody* body : system_.live_) {
        body->held = OverSupport(*body);
        const btRigidBody& rb = *body->rb;
        const bool slow = !rb.isActive() || (rb.getLinearVelocity().length2() < linear &&
                                             rb.getAngularVelocity().length2() < angular);
        body->calmTime = slow ? body->calmTime + dt : 0.0f;
        // A body slow at the top of its flight is not resting: it must be held up, unless it has
        // stayed slow so long that something (a wedge, a wall) must be holding it.
        const bool resting = (body->held && !body->sunk && body->calmTime >= settings.calmTime) ||
                             body->calmTime >= settings.unheldCalmTime;
        if (resting && body->rigidbody != nullptr && body->rigidbody->freezeWhenCalm())
            freeze_.push_back(body);
    }
    system_.freezes_ += static_cast<long long>(freeze_.size());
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
