/*
 * Sweeps the path between physics steps with a ray, so a fast object cannot skip over a cube
 * between two positions.
 */
#include "game/weapons/BulletCubeHitRegistrator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/destruction/Cube.h"

namespace cubeshot {

void BulletCubeHitRegistrator::SwitchOn() {
    // Without this the first segment would start where the object stood when last tested.
    previousPosition = GetTransform().position();
    isActive = true;
}

void BulletCubeHitRegistrator::FixedUpdate() {
    if (!isActive) return;
    const engine::Vector3 present = GetTransform().position();
    const engine::Vector3 step = present - previousPosition;
    const float length = glm::length(step);
    const engine::Vector3 from = previousPosition;
    // Stored before the early returns, so the next segment joins this one.
    previousPosition = present;
    if (!(length > 0.0f)) return;
    const auto hit = engine::PhysicsSystem::Of(GetWorld())
                         .Raycast(from, step / length, length, cubeLayerMask, engine::QueryTriggers::Ignore);
    if (!hit || hit->collider == nullptr) return;
    Cube* cube = hit->collider->GetSceneObject().GetComponent<Cube>();
    if (cube == nullptr) return;
    // Switched off before raising, so a handler may call SwitchOn again and have it last.
    isActive = false;
    CubeHitted.Raise(*cube);
}

}  // namespace cubeshot
