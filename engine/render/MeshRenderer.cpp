/*
 * Keeps a renderer in its world's `RenderList` while it is enabled, and manages its material
 * slots. The first slot holds either a shared material or the renderer's own copy; `ownsFirst_`
 * records which, so both setters clear it and `material()` copies at most once between them.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderList.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
    ownsFirst_ = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsFirst_ = false;
}

MeshFilter* MeshRenderer::filter() const {
    // A null result is not remembered as an answer: the search runs again on each call until a
    // filter turns up.
    if (MeshFilter* known = filter_.Get()) return known;
    MeshFilter* found = GetSceneObject().GetComponent<MeshFilter>();
    filter_ = found;
    return found;
}

void MeshRenderer::OnEnable() {
    RenderList::Of(GetWorld()).renderers().Add(*this);
}

void MeshRenderer::OnDisable() {
    RenderList::Of(GetWorld()).renderers().Remove(*this);
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (materials_.empty() || !materials_.front()) return nullptr;
    if (!ownsFirst_) {
        auto copy = Material::CopyOf(*materials_.front());
        copy->SetName(copy->name() + " (Instance)");
        materials_.front() = std::move(copy);
        ownsFirst_ = true;
    }
    return materials_.front();
}

}  // namespace engine
