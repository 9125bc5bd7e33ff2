/*
 * Turns trigger enter and exit calls into a list of cubes without duplicates, ignoring colliders
 * whose object carries no Cube.
 */
#include "game/weapons/BulletCollider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/destruction/Cube.h"

namespace cubeshot {

engine::SphereCollider* BulletCollider::Sphere() {
    if (auto* configured = sphereCollider.Get()) return configured;
    return GetSceneObject().GetComponent<engine::SphereCollider>();
}

// Has no effect when there is neither a configured sphere nor one on the object.
void BulletCollider::SetRadius(float radius) {
    if (auto* sphere = Sphere()) sphere->SetRadius(radius);
}

void BulletCollider::OnTriggerEnter(engine::Collider& other) {
    Cube* cube = other.GetSceneObject().GetComponent<Cube>();
    if (cube == nullptr) return;
    const engine::Ref<Cube> ref(cube);
    // A cube with several colliders can enter more than once but is listed once.
    if (std::find(collisionCubes.begin(), collisionCubes.end(), ref) == collisionCubes.end())
        collisionCubes.push_back(ref);
}

void BulletCollider::OnTriggerExit(engine::Collider& other) {
    const Cube* cube = other.GetSceneObject().GetComponent<Cube>();
    if (cube == nullptr) return;
    std::erase_if(collisionCubes,
                  [cube](const engine::Ref<Cube>& listed) { return listed.Identity() == cube; });
}

void BulletCollider::OnDisable() {
    collisionCubes.clear();
}

// The copy starts with an empty list, as the cubes listed so far were met by the original's
// sphere.
void BulletCollider::RemapReferences(const engine::CloneMap& map) {
    sphereCollider = engine::Ref<engine::SphereCollider>(map.Remap(sphereCollider.Get()));
    collisionCubes.clear();
}

}  // namespace cubeshot
