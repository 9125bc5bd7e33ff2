#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace cubeshot {

struct SceneObjectExtension {
    /// Makes `object` a child of `parent`, keeping its world placement.
    static void Parent(engine::SceneObject& object, engine::Transform* parent) {
        object.GetTransform().SetParent(parent);
    }
    static void Unparent(engine::SceneObject& object) { object.GetTransform().SetParent(nullptr); }

    /// A copy of `original` in `world`, optionally under `parent` (local placement kept) or at a
    /// world position and rotation.
    static engine::SceneObject* InstantiateAndGet(engine::World& world, const engine::SceneObject& original,
                                                  engine::Transform* parent = nullptr) {
        return world.Instantiate(original, parent);
    }
    static engine::SceneObject* InstantiateAndGet(engine::World& world, const engine::SceneObject& original,
                                                  const engine::Vector3& position,
                                                  const engine::Quaternion& rotation,
                                                  engine::Transform* parent = nullptr) {
        return world.Instantiate(original, position, rotation, parent);
    }
};

}  // namespace cubeshot
