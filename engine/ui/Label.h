#pragma once

#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

/// Text in its rectangle, drawn from a font's distance-field atlas (see `FontLibrary` for font
/// names). `text` is UTF-8; `fontSize` is in canvas units. With `shrinkToFit` a text too large
/// for the rectangle is drawn at the largest size, down to `minFontSize`, at which it fits.
/// A label whose font cannot be found draws nothing (the font library logs why).
class Label final : public ComponentOf<Label, Graphic> {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    std::string font{"Default"};
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    bool shrinkToFit = false;
    float minFontSize = 10.0f;
    float lineSpacing = 1.0f;
    /// A drop shadow: the text drawn once more under itself, `shadowOffset` canvas units away
    /// (in the same batch, so it costs no draw call).
    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    Vector2 shadowOffset{2.0f, -2.0f};
    /// An outline `outlineWidth` canvas units wide around each glyph (at most a tenth of the
    /// drawn size), drawn under the text and over its shadow.
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
    float outlineWidth = 2.0f;

    /// The size the text is drawn at after shrinking (its laid-out size until the next change).
    float renderedFontSize();
    /// The size the text takes on one line per explicit break at `fontSize`, for fitting a
    /// background to it; zero without a font.
    Vector2 preferredSize();
    /// The glyph quads in the element's own space, laid out for the present settings.
    const std::vector<PlacedGlyph>& Glyphs();

    void Populate(UiMesh& mesh) override;

    void Fields(FieldVisitor& v) {
        GraphicFields(v);
        v.Field("text", text_);
        v.Field("font", font);
        v.Field("fontSize", fontSize);
        v.Field("alignment", alignment);
        v.Field("wrap", wrap);
        v.Field("shrinkToFit", shrinkToFit);
        v.Field("minFontSize", minFontSize);
        v.Field("lineSpacing", lineSpacing);
        v.Field("shadow", shadow);
        v.Field("shadowColor", shadowColor);
        v.Field("shadowOffset", shadowOffset);
        v.Field("outline", outline);
        v.Field("outlineColor", outlineColor);
        v.Field("outlineWidth", outlineWidth);
    }

private:
    Vector4 CurrentRect() const;
    void Refresh(const Vector4& rect);

    std::string text_;
    TextBlock block_;
};

}  // namespace engine
