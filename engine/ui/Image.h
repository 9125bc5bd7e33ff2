#pragma once

#include <cstdint>
#include <memory>

#include "engine/content/Fields.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType : std::uint8_t {
    /// The sprite stretched over the rectangle.
    Simple = 0,
    /// Nine-slice: the corners keep their size, edges stretch one way, the centre both.
    Sliced = 1,
    /// Part of the sprite shown by `fillAmount` (bars, timers).
    Filled = 2,
};

enum class FillMethod : std::uint8_t {
    /// From the left edge (origin 0) or the right edge (origin 1).
    Horizontal = 0,
    /// From the bottom edge (origin 0) or the top edge (origin 1).
    Vertical = 1,
    /// A sweep about the centre, clockwise unless `fillClockwise` is false, starting at the
    /// bottom (origin 0), right (1), top (2) or left (3).
    Radial360 = 2,
};

/// A picture (or a plain colour without one) in its rectangle. Sprites are content pictures,
/// referenced by resource path. `border` is left, bottom, right, top in sprite pixels, drawn at
/// one canvas unit per pixel times `borderScale`, shrunk proportionally when the rectangle is
/// smaller than the two borders.
class Image final : public ComponentOf<Image, Graphic> {
public:
    std::shared_ptr<Texture2D> sprite;
    ImageType type = ImageType::Simple;
    Vector4 border{0.0f};
    float borderScale = 1.0f;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    /// 0 to 1 (clamped when drawn).
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    /// A simple or filled image keeps its sprite's proportions: the largest rectangle of that
    /// shape, centred in the element.
    bool preserveAspect = false;

    void Populate(UiMesh& mesh) override;

    void Fields(FieldVisitor& v) {
        GraphicFields(v);
        v.Field("sprite", sprite);
        v.Field("type", type);
        v.Field("border", border);
        v.Field("borderScale", borderScale);
        v.Field("fillCenter", fillCenter);
        v.Field("fillMethod", fillMethod);
        v.Field("fillOrigin", fillOrigin);
        v.Field("fillAmount", fillAmount);
        v.Field("fillClockwise", fillClockwise);
        v.Field("preserveAspect", preserveAspect);
    }

private:
    Vector4 AspectRect(const Vector4& rect) const;
    void PopulateSliced(UiMesh& mesh, const Vector4& rect);
    void PopulateFilled(UiMesh& mesh, const Vector4& rect);
    void PopulateRadial(UiMesh& mesh, const Vector4& rect, float amount);
};

}  // namespace engine
