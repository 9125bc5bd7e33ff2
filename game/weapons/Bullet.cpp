/*
 * Plays a shot out in stages: the launch ray yields a flight time and a struck object, that
 * object's position becomes the blast centre, and the cubes found around it are listed for the
 * push on arrival. Nothing moves until Launch sets the state machines going, and from then on
 * Update steps them. The machines meet in collisionCubes: registration fills it, and arrival reads
 * it and cancels whatever registration is still pending. ResetData must therefore run between
 * shots, or the next one would inherit old cubes and flying time.
 */
#include "game/weapons/Bullet.h"

#include <cmath>
#include <span>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "framework/MC.h"
#include "framework/ObjectPooler.h"
#include "game/destruction/Cube.h"
#include "game/destruction/DestructionController.h"
#include "game/weapons/ExplosionParticles.h"

namespace cubeshot {

namespace {

// A target farther away than this counts as no hit, so the bullet flies for the configured life
// time instead.
constexpr float kRayLength = 200.0f;
/// Room for the blast query before its first growth: a radius of about 8 cubes.
constexpr std::size_t kQueryCapacity = 256;

// Drops z, so a difference in depth neither lengthens the flight nor puts a cube outside the
// blast.
engine::Vector2 Xy(const engine::Vector3& v) {
    return {v.x, v.y};
}

}  // namespace

// Expects the state left by ResetData: neither currentFlyingTime nor collisionCubes is cleared
// here.
void Bullet::Launch(float shotDamage, float shotRadius) {
    damage = shotDamage;
    radius = shotRadius;

    // Drawn once per shot, so all cubes of one blast are judged by the same axis and the same
    // thresholds.
    auto& random = GetWorld().GetRandom();
    currentRandomAxesType = static_cast<AxesType>(random.Range(0, 2));
    if (config) {
        currentRandomCutRadiusPercent =
            random.Range(config->MinRandomCutRadiusPercent(), config->MaxRandomCutRadiusPercent());
        currentRandomDamageRadiusPercent =
            random.Range(config->MinRandomDamageRadiusPercent(), config->MaxRandomDamageRadiusPercent());
        currentRandomDamagePercent =
            random.Range(config->MinRandomDamagePercent(), config->MaxRandomDamagePercent());
    }

    const bool hasTarget = TryCalculateHitsInfo();
    flight = hasTarget ? Flight::ToTarget : Flight::Lifetime;
    // Marks this frame as stepped before the first flight step, so an Update later in the same
    // frame does not move the bullet twice or start the blast query early.
    steppedFrame = GetWorld().GetTime().frameCount();
    FlyingStep();  // the flight starts within the launch
}

// Sets flyTimeToTarget on both paths: the travel time to the struck object, or the life time when
// the ray finds nothing. Only a hit schedules registration, so a missed shot has no cubes to push.
bool Bullet::TryCalculateHitsInfo() {
    auto& transform = GetTransform();
    const engine::Vector3 origin = transform.position();
    const std::uint32_t mask = config ? config->CollisionLayerMask() : 0u;
    engine::RaycastHit hit;
    auto& physics = engine::PhysicsSystem::Of(GetWorld());
    if (!physics.Raycast(origin, transform.forward(), hit, kRayLength, mask) || hit.collider == nullptr) {
        flyTimeToTarget = config ? config->LifeTime() : 0.0f;
        return false;
    }
    engine::Transform& hitTransform = hit.collider->GetTransform();
    StartHitsRegistration(hitTransform);
    // Measured to the centre of the struck object, in the picture plane.
    const float speed = config ? config->Speed() : 0.0f;
    const float distance = DistanceLite(Xy(origin), Xy(hitTransform.position()));
    // For example, 30 units at speed 60 give 0.5 seconds. A speed of zero gives 0, which makes the
    // bullet arrive in the launch's own flight step.
    flyTimeToTarget = speed > 0.0f ? distance / speed : 0.0f;
    return true;
}

// Only prepares the work; the physics query waits for the next stepped frame.
void Bullet::StartHitsRegistration(engine::Transform& hitTransform) {
    auto& registration = hitsRegistrationRoutine;
    registration.hitTransform = engine::Ref<engine::Transform>(&hitTransform);
    registration.foundObjects.clear();
    // The controller of a replaced level scene is dead: take the registered one again.
    if (!destructionController) {
        DestructionController* found = nullptr;
        MC::Instance().GetSingleComponent(this, found, true);
        destructionController = engine::Ref<DestructionController>(found);
    }
    registration.phase = Registration::QueryBlast;
}

// With registration stepped first, a bullet arriving on the second frame after launch still pushes
// its cubes. One arriving on the first has only queried the blast, so its list is empty.
void Bullet::Update() {
    const std::int64_t frame = GetWorld().GetTime().frameCount();
    if (frame == steppedFrame) return;
    steppedFrame = frame;
    // Registration before flight, as the registration was started first within the launch.
    HitsRegistrationStep();
    FlyingStep();
}

void Bullet::OnDisable() {
    // Deactivation ends the shot, however it came about: a bullet taken out of a hidden level
    // must not push the cubes of its old shot when it is next launched.
    hitsRegistrationRoutine.phase = Registration::None;
    hitsRegistrationRoutine.hitTransform.Reset();
    // Must be idle once the times are zeroed: 0 < 0 fails in FlyingStep, so a flight left running
    // would count as arrived.
    flight = Flight::Idle;
    ResetData();
}

// Runs at most one phase per call, which keeps the query and the damage on separate frames.
void Bullet::HitsRegistrationStep() {
    switch (hitsRegistrationRoutine.phase) {
        case Registration::None:
            return;
        case Registration::QueryBlast:
            QueryBlast();
            return;
        case Registration::DamageCubes:
            RegisterCubes();
            return;
    }
}

void Bullet::QueryBlast() {
    auto& registration = hitsRegistrationRoutine;
    engine::Transform* hitTransform = registration.hitTransform.Get();
    if (hitTransform == nullptr) {  // the struck cube is gone: nothing to register
        registration.phase = Registration::None;
        return;
    }
    // Read now and not at launch, so the blast is centred on where the struck object stands in
    // this frame.
    registration.hitPosition = hitTransform->position();
    const std::uint32_t mask = config ? config->CollisionLayerMask() : 0u;
    auto& physics = engine::PhysicsSystem::Of(GetWorld());
    if (queryBuffer.size() < kQueryCapacity) queryBuffer.resize(kQueryCapacity);
    int count = 0;
    for (;;) {
        count = physics.OverlapSphereNonAlloc(registration.hitPosition, radius, std::span(queryBuffer), mask);
        // Only a count below the buffer size proves the result complete. With 256 entries and 256
        // found, the buffer grows to 512 and the query runs again.
        if (static_cast<std::size_t>(count) < queryBuffer.size()) break;
        queryBuffer.resize(queryBuffer.size() * 2);  // full: there may be more
    }
    registration.foundObjects.clear();
    // Ids outlast their objects: one destroyed before the damage step is then not found or reads
    // as empty, where a stored collider pointer would dangle.
    for (int i = 0; i < count; ++i)
        registration.foundObjects.push_back(
            queryBuffer[static_cast<std::size_t>(i)]->GetSceneObject().GetInstanceID());
    registration.phase = Registration::DamageCubes;
}

void Bullet::RegisterCubes() {
    auto& registration = hitsRegistrationRoutine;
    // Cleared before the early return, so the damage step runs once per shot even without a
    // controller.
    registration.phase = Registration::None;
    DestructionController* controller = destructionController.Get();
    if (controller == nullptr) return;
    const auto& cubes = controller->CubesDataByInstanceId();
    for (const int objectId : registration.foundObjects) {
        const auto entry = cubes.find(objectId);
        if (entry == cubes.end()) continue;
        Cube* cube = entry->second.Get();
        if (cube == nullptr || !cube->CanHitting()) continue;
        const engine::Vector3 cubePosition = cube->CachedTransform().position();
        const float distance = DistanceLite(Xy(registration.hitPosition), Xy(cubePosition));
        // The sphere query can report a collider that merely touches the sphere while its centre
        // lies outside. Dropping those also keeps the falloff in CalculateDamage above zero.
        if (distance > radius) continue;
        const float cubeDamage = CalculateDamage(registration.hitPosition, cubePosition, distance);
        // Cubes removed by the axis cut come back with zero damage and are left out of the later
        // push as well.
        if (cubeDamage > 0.0f) {
            cube->PreDamage(cubeDamage);
            collisionCubes.emplace_back(cube);
        }
    }
}

// Elapsed time decides the arrival, not position, so the bullet can overshoot by part of a frame.
// With a flight time of 0.5 and frames of 0.2 seconds it moves three times, 0.6 seconds' worth of
// travel, and arrives on the fourth step.
void Bullet::FlyingStep() {
    if (flight == Flight::Idle) return;
    const float deltaTime = GetWorld().GetTime().deltaTime();
    if (currentFlyingTime < flyTimeToTarget) {
        auto& transform = GetTransform();
        const float speed = config ? config->Speed() : 0.0f;
        transform.Translate(transform.forward() * (speed * deltaTime));
        currentFlyingTime += deltaTime;
        return;
    }
    const bool arrived = flight == Flight::ToTarget;
    flight = Flight::Idle;
    if (arrived) {
        HitProcess();
    } else {
        SelfDestroy();
    }
}

void Bullet::HitProcess() {
    // Cubes not registered by now are not damaged.
    hitsRegistrationRoutine.phase = Registration::None;
    ExplosionEffect();
    for (const auto& registered : collisionCubes)
        if (Cube* cube = registered.Get()) DoDamage(*cube);
    // Has to come last, since its ResetData empties the list walked above.
    SelfDestroy();
}

// Pushes the cube away from the bullet with the same strength at any distance. An offset of (3, 4,
// 0) has length 5, so a strength of 10 gives a push of (6, 8, 0). Depth counts here, unlike in the
// blast radius.
void Bullet::DoDamage(Cube& cube) {
    const engine::Vector3 offset = cube.CachedTransform().position() - GetTransform().position();
    const float length = glm::length(offset);
    // A cube at the bullet's own position gets no direction, as a zero vector normalises to zero.
    const engine::Vector3 direction = length > 1e-5f ? offset / length : engine::Vector3(0.0f);
    cube.TakeDamage(direction * (config ? config->ForceStrength() : 0.0f));
}

// Needs a radius above zero and a distance no greater than it, which RegisterCubes checks
// beforehand.
float Bullet::CalculateDamage(engine::Vector3 hitPosition, engine::Vector3 cubePosition,
                              float distance) const {
    if (!CheckCutByCurrentAxes(hitPosition, cubePosition)) return 0.0f;
    // Slightly above 1 within 0.1 of the centre, 0.1 / radius at the rim: every cube inside the
    // radius gets some damage.
    const float falloff = 1.0f - (distance - 0.1f) / radius;
    // With damage 10, radius 2 and distance 1.1 the falloff is 1 - 1.0 / 2 = 0.5, giving 5 before
    // the random factor.
    return damage * falloff * RandomizeDamageByRange(falloff);
}

// A cube stays in while its offset is below (1 - cut percent) * radius. With a cut of 0.25 and a
// radius of 4, the vertical case keeps cubes less than 3 above or below the centre; one at exactly
// 3 is out.
bool Bullet::CheckCutByCurrentAxes(engine::Vector3 hitPosition, engine::Vector3 targetPosition) const {
    if (!config || !config->IsActiveAxisRandom()) return true;
    float offset = 0.0f;
    switch (currentRandomAxesType) {
        case AxesType::Vertical:
            offset = std::fabs(targetPosition.y - hitPosition.y);
            break;
        case AxesType::Horizontal:
            // Signed: every cube to the left of the centre stays in.
            offset = targetPosition.x - hitPosition.x;
            break;
    }
    return currentRandomCutRadiusPercent < 1.0f - offset / radius;
}

// Receives the falloff, which shrinks towards the rim, so the reduction reaches the outer cubes.
// With a drawn threshold of 0.4, a cube at falloff 0.7 keeps full damage, while one at 0.3 is
// multiplied by the drawn damage percent.
float Bullet::RandomizeDamageByRange(float range) const {
    if (!config || !config->IsActiveDamageRandom() || currentRandomDamageRadiusPercent < range) return 1.0f;
    return currentRandomDamagePercent;
}

float Bullet::DistanceLite(engine::Vector2 a, engine::Vector2 b) {
    const float dy = a.y - b.y;
    const float dx = a.x - b.x;
    return std::sqrt(dy * dy + dx * dx);
}

void Bullet::ExplosionEffect() {
    if (!config) return;
    engine::SceneObject* effect =
        ObjectPooler::Instance(GetWorld()).GetObject(config->ExplosionVfxObjectType());
    if (effect == nullptr) return;
    auto& effectTransform = effect->GetTransform();
    const engine::Vector3 here = GetTransform().position();
    // Keeps the effect's own z, so its depth does not depend on the bullet's.
    effectTransform.SetPosition({here.x, here.y, effectTransform.position().z});
    if (auto* particles = effect->GetComponent<ExplosionParticles>()) particles->Play();
}

// An object the pool does not take is destroyed, so a spent bullet does not stay in the world.
void Bullet::SelfDestroy() {
    ResetData();
    if (!ObjectPooler::Instance(GetWorld()).TrySendToPool(&GetSceneObject()))
        GetWorld().Destroy(&GetSceneObject());
}

// Leaves the config, the drawn random values and the controller reference alone; Launch redraws
// the values when there is a config.
void Bullet::ResetData() {
    damage = 0.0f;
    radius = 0.0f;
    flyTimeToTarget = 0.0f;
    currentFlyingTime = 0.0f;
    collisionCubes.clear();
}

}  // namespace cubeshot
