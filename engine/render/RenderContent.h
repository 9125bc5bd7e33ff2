#pragma once

namespace engine {

class ContentTypes;

/// Registers the render types content files may name: "MeshFilter", "MeshRenderer",
/// "ParticleSystem" (components) and "Material", "Mesh" (assets).
void RegisterRenderContent(ContentTypes& types);

}  // namespace engine
