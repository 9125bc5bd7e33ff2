#include "engine/render/RenderContent.h"

#include "engine/content/ContentTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderContent(ContentTypes& types) {
    types.RegisterComponent<MeshFilter>("MeshFilter");
    types.RegisterComponent<MeshRenderer>("MeshRenderer");
    types.RegisterComponent<ParticleSystem>("ParticleSystem");
    types.RegisterAsset<Material>("Material");
    types.RegisterAsset<Mesh>("Mesh");
}

}  // namespace engine
