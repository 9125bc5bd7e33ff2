#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace engine {

/// How a surface is drawn: a colour (alpha below 1 draws it in the transparent pass, sorted back
/// to front) and how much the rims of its faces are darkened.
///
/// Materials are shared: every renderer that refers to one draws with it, and changing it
/// changes them all. A renderer's own copy comes from `MeshRenderer::material()`; a copy made
/// with `CopyOf` is a new material with a new identity.
class Material : public Asset {
public:
    Material() = default;
    explicit Material(std::string name, const Color& color = Color::White())
        : name_(std::move(name)), color_(color) {}
    Material(const Material& other) = default;
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> CopyOf(const Material& original) {
        return std::make_shared<Material>(original);
    }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    /// How much the renderer darkens the rim of each face, 0 (none) to 1, so that neighbouring
    /// cubes of one colour stay apart. It reads the mesh's texture coordinates, which run from 0
    /// to 1 across each face of a cube; meshes without them show no rim.
    float edgeShade() const { return edgeShade_; }
    void SetEdgeShade(float amount) { edgeShade_ = amount >= 0.0f ? (amount <= 1.0f ? amount : 1.0f) : 0.0f; }
    bool transparent() const { return color_.a < 1.0f; }

    std::string LogName() const override { return name_.empty() ? path() : name_; }

    void Fields(FieldVisitor& v) {
        v.Field("name", name_);
        v.Field("color", color_);
        v.Field("edgeShade", edgeShade_);
    }
    void OnAfterDeserialize() { SetEdgeShade(edgeShade_); }

private:
    std::string name_;
    Color color_ = Color::White();
    float edgeShade_ = 0.3f;
};

}  // namespace engine
