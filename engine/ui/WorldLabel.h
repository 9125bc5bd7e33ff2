#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextBlock.h"

namespace engine {

class Camera;
class UiDrawList;

/// Text that hangs at its object's world position (an income popup): every frame the UI
/// projects the position with the main camera and draws the text centred on that pixel, upright
/// and facing the screen, under every canvas. Nothing is drawn while the position is not in
/// front of the camera's near plane, or without a main camera.
///
/// `fontSize` is in the units of a canvas with the reference resolution `referenceResolution`
/// (matching width and height equally), times the object's world scale, so the text keeps its
/// share of the screen at any window size. Lines break only at explicit breaks. Fonts, colours,
/// shadow and outline work as for `Label`.
class WorldLabel final : public ComponentOf<WorldLabel> {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    std::string font{"Default"};
    float fontSize = 36.0f;
    Color color = Color::White();
    float lineSpacing = 1.0f;
    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    Vector2 shadowOffset{2.0f, -2.0f};
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
    float outlineWidth = 2.0f;
    Vector2 referenceResolution{540.0f, 960.0f};

    /// Where the text is centred: the screen pixel of the object's position under `camera` and
    /// its depth (see `Camera::WorldToScreenPoint`); false when it is not in front of the near
    /// plane.
    bool ScreenPoint(const Camera& camera, Vector3& screen) const;
    /// Screen pixels per font unit at the present screen size and object scale.
    float PixelScale() const;

    /// Adds the text's shadow, outline and glyphs, centred on `screen` (pixels), to `list`. All
    /// three are quads of the font's atlas, so labels of one font share a batch.
    void Populate(UiDrawList& list, const Vector2& screen);

    void OnEnable() override;
    void OnDisable() override;

    void Fields(FieldVisitor& v) {
        v.Field("text", text_);
        v.Field("font", font);
        v.Field("fontSize", fontSize);
        v.Field("color", color);
        v.Field("lineSpacing", lineSpacing);
        v.Field("shadow", shadow);
        v.Field("shadowColor", shadowColor);
        v.Field("shadowOffset", shadowOffset);
        v.Field("outline", outline);
        v.Field("outlineColor", outlineColor);
        v.Field("outlineWidth", outlineWidth);
        v.Field("referenceResolution", referenceResolution);
    }

private:
    std::string text_;
    TextBlock block_;
};

}  // namespace engine
