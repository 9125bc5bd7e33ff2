/*
 * Builds a sculpture's cubes from its root object, once, and reports whether the root is usable.
 */
#include "game/destruction/SculptureAuthoring.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/destruction/DestructionController.h"
#include "tools/Voxelizer.h"

namespace cubeshot {

bool SculptureAuthoring::Build() {
    engine::SceneObject& root = GetSceneObject();
    auto* controller = root.GetComponent<DestructionController>();
    auto* voxelizer = root.GetComponent<Voxelizer>();
    if (controller == nullptr || voxelizer == nullptr) {
        engine::Log::Error("Sculpture authoring needs a Voxelizer and a DestructionController on its object",
                           this);
        return false;
    }
    // Counts as success, so calling this again after a build does not generate a second set of
    // cubes.
    if (root.GetTransform().childCount() > 0) return true;
    // Has to come before SetupCubes, which walks the root's children and would find none.
    if (!voxelizer->GenerateVoxelInstant()) return false;
    controller->SetupCubes();
    return true;
}

}  // namespace cubeshot
