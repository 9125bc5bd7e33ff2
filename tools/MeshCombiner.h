#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace cubeshot {

/// Merges the meshes of its object and everything beneath it into one mesh on the object, with
/// one submesh per distinct material (in order of first appearance).
class MeshCombiner final : public engine::ComponentOf<MeshCombiner> {
public:
    /// A filter without a renderer, without a mesh, or whose submesh count differs from its
    /// renderer's material count is left out with an error line.
    void Combine();

    void Fields(engine::FieldVisitor&) {}
};

}  // namespace cubeshot
