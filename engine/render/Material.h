#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace engine {

/// How a surface is drawn: for now a name and a colour.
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

    std::string LogName() const override { return name_.empty() ? path() : name_; }

    void Fields(FieldVisitor& v) {
        v.Field("name", name_);
        v.Field("color", color_);
    }

private:
    std::string name_;
    Color color_ = Color::White();
};

}  // namespace engine
