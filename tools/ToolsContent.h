#pragma once

namespace engine {
class ContentTypes;
}

namespace cubeshot {

/// Registers the authoring components content files may name: "Voxelizer", "MeshCombiner".
void RegisterToolsContent(engine::ContentTypes& types);

}  // namespace cubeshot
