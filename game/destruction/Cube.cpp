/*
 * Carries a cube from intact to knocked loose and back. Setup gives it health and a body,
 * PreDamage takes health off, TakeDamage shows the result, and ResetData restores the starting
 * state. Two flags mark the stages: canTakeDamage falls when health runs out, isTakeForce rises
 * when the push is given. Between the two the cube is doomed but still stands in the wall.
 */
#include "game/destruction/Cube.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenSystem.h"
#include "framework/ObjectPooler.h"
#include "game/destruction/SignalBox.h"

namespace cubeshot {

namespace {

constexpr float kWobbleDuration = 0.25f;

}  // namespace

void Cube::Awake() {
    // Only defaultHealth is among the serialized fields, so a cube loaded from content gets its
    // working health here.
    health = defaultHealth;
}

// HitCallback, the wobble and the cached transform are left out on purpose: they belong to the
// source cube, and a copy sharing them would act on the wrong object.
Cube::Cube(const Cube& other)
    : ComponentOf<Cube>(other),
      config(other.config),
      rb(other.rb),
      defaultHealth(other.defaultHealth),
      damageSignalObjectType(other.damageSignalObjectType),
      health(other.health),
      canTakeDamage(other.canTakeDamage),
      isTakeForce(other.isTakeForce) {}

void Cube::RemapReferences(const engine::CloneMap& map) {
    // The copy constructor took over the template's body; this swaps it for the matching body in
    // the copy.
    rb = engine::Ref<engine::Rigidbody>(map.Remap(rb.Get()));
}

engine::Transform& Cube::CachedTransform() {
    if (attachedTransform == nullptr) attachedTransform = &GetTransform();
    return *attachedTransform;
}

void Cube::Setup(float cubeHealth, std::shared_ptr<CubeConfig> cubeConfig) {
    config = std::move(cubeConfig);
    defaultHealth = cubeHealth;
    health = defaultHealth;
    auto& object = GetSceneObject();
    if (auto* existing = object.GetComponent<engine::Rigidbody>()) {
        rb = engine::Ref<engine::Rigidbody>(existing);
        return;
    }
    auto* body = object.AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    // Free to turn about the view axis only, so a wobble or a push never tips it out of the wall.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                         engine::RigidbodyConstraints::FreezeRotationY);
    rb = engine::Ref<engine::Rigidbody>(body);
    auto* collider = object.AddComponent<engine::BoxCollider>();
    const engine::Vector3 size = collider->size();
    collider->SetSize({size.x, size.y, 1.0f});
}

void Cube::ResetData() {
    // A wobble still turning would carry the cube off its restored rotation.
    wobble.Kill();
    canTakeDamage = true;
    isTakeForce = false;
    health = defaultHealth;
    if (config) ChangePhysicsLayer(config->ActiveLayerIndex());
    if (auto* body = rb.Get()) body->SetIsKinematic(true);
}

void Cube::PreDamage(float damage) {
    // With health 10, a hit of 4 leaves 6 and the cube stays a target; a further 6 gives exactly
    // 0, which already dooms it.
    health -= damage;
    if (health > 0.0f) return;
    canTakeDamage = false;
    if (config) ChangePhysicsLayer(config->FallLayerIndex());
}

void Cube::TakeDamage(engine::Vector3 force) {
    PlayDamageSignal();
    // A hit that lands after the push also ends here, so HitCallback is not raised a second time
    // before ResetData.
    if (health > 0.0f || isTakeForce) {
        // One wobble per cube: a running one would go on turning it after a restart stops this
        // one. The target is absolute, not an offset from the present rotation.
        wobble.Kill();
        wobble = engine::TweenSystem::Of(GetWorld())
                     .Rotate(GetTransform(), GetRandomDamageAngle(), kWobbleDuration);
        return;
    }
    isTakeForce = true;
    if (auto* body = rb.Get()) {
        // Forces do not move a kinematic body, so it is made dynamic before the push.
        body->SetIsKinematic(false);
        body->AddForce(force - GetTransform().forward(), engine::ForceMode::Force);
    }
    HitCallback.Raise();
}

engine::Vector3 Cube::GetRandomDamageAngle() {
    // Without a config both limits are 0, and the cube turns to its unrotated pose.
    const float min = config ? config->DamagedZOffsetMin() : 0.0f;
    const float max = config ? config->DamagedZOffsetMax() : 0.0f;
    return {0.0f, 0.0f, GetWorld().GetRandom().Range(min, max)};
}

void Cube::PlayDamageSignal() {
    engine::SceneObject* signal = ObjectPooler::Instance(GetWorld()).GetObject(damageSignalObjectType);
    if (signal == nullptr) return;
    if (auto* box = signal->GetComponent<SignalBox>()) box->Play(GetTransform());
}

void Cube::ChangePhysicsLayer(int targetLayerIndex) {
    GetSceneObject().SetLayer(targetLayerIndex);
}

}  // namespace cubeshot
