#pragma once

namespace engine {

class ContentTypes;

/// Registers the render types content files may name: "Camera", "Light", "MeshFilter", "MeshRenderer",
/// "ParticleSystem" (components), "Material", "Mesh" (assets), and the PNG pictures under
/// pictures/ as Texture2D assets ("Levels/level1" is pictures/Levels/level1.png).
void RegisterRenderContent(ContentTypes& types);

}  // namespace engine
