/*
 * Binds each authoring component's class to its type name in the registry that the caller passes
 * in.
 */
#include "tools/ToolsContent.h"

#include "engine/content/ContentTypes.h"
#include "tools/MeshCombiner.h"
#include "tools/Voxelizer.h"

namespace cubeshot {

void RegisterToolsContent(engine::ContentTypes& types) {
    types.RegisterComponent<Voxelizer>("Voxelizer");
    types.RegisterComponent<MeshCombiner>("MeshCombiner");
}

}  // namespace cubeshot
