#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/SphereCollider.h"

namespace cubeshot {

class Cube;

/// Keeps the list of the cubes inside the trigger sphere on its object, whose radius can be set.
/// A piece of some bullet templates; the hit resolution of `Bullet` does not use it.
///
/// Cubes enter and leave the list with the trigger notifications after each physics step, in
/// the order they entered; a cube destroyed meanwhile reads as empty. The list is emptied when
/// the object is deactivated (a bullet going back to its pool).
class BulletCollider final : public engine::ComponentOf<BulletCollider> {
public:
    /// The trigger sphere: the configured one, else the object's own.
    engine::SphereCollider* Sphere();
    /// Sets the trigger sphere's radius, in the object's units.
    void SetRadius(float radius);
    const std::vector<engine::Ref<Cube>>& CollisionCubes() const { return collisionCubes; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor& v) { v.Field("sphereCollider", sphereCollider); }

private:
    engine::Ref<engine::SphereCollider> sphereCollider;
    std::vector<engine::Ref<Cube>> collisionCubes;
};

}  // namespace cubeshot
