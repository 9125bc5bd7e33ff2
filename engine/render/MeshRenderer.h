#pragma once

#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

/// Draws its object's `MeshFilter` mesh: submesh i with material i.
class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { materials_.push_back(std::move(material)); }
    /// A copy shares the materials (and makes its own when it asks for `material()`).
    MeshRenderer(const MeshRenderer& other)
        : ComponentOf<MeshRenderer>(other), materials_(other.materials_) {}

    /// The first material, or null.
    std::shared_ptr<Material> sharedMaterial() const {
        return materials_.empty() ? nullptr : materials_.front();
    }
    /// Sets the first material (the only one when there was none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    int materialCount() const { return static_cast<int>(materials_.size()); }

    /// The renderer's own copy of its first material, made on first use, so that a per-object
    /// change (a fade, a flash) leaves the other users of the shared material alone. Null when
    /// there is no material.
    std::shared_ptr<Material> material();

    /// The `MeshFilter` beside it, or null; remembered between calls (a renderer draws every
    /// frame, and its filter rarely changes).
    MeshFilter* filter() const;

    /// Enter and leave the world's `RenderList`.
    void OnEnable() override;
    void OnDisable() override;

    void Fields(FieldVisitor& v) { v.Field("materials", materials_); }

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsFirst_ = false;
    mutable Ref<MeshFilter> filter_;  ///< not copied: a copy finds its own
};

}  // namespace engine
