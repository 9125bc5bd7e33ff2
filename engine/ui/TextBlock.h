#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;
class UiMesh;
class World;

/// What is drawn under text: a shadow `shadowOffset` away, then an outline `outlineWidth` wide
/// around each glyph (the text's units, at most a tenth of its size, where the distance field's
/// reach ends). Both fade with the text; the shadow of outlined text is outlined too.
struct TextEffects {
    bool shadow = false;
    Color shadowColor;
    Vector2 shadowOffset{0.0f};
    bool outline = false;
    Color outlineColor;
    float outlineWidth = 0.0f;
};

/// Text laid out in a rectangle and kept until what it was laid out from changes: the layout
/// and glyph quads that `Label` (in its rectangle) and `WorldLabel` (around a point) share.
class TextBlock {
public:
    TextBlock() = default;
    /// A copy lays itself out again.
    TextBlock(const TextBlock&) {}
    TextBlock& operator=(const TextBlock&) { return *this; }

    /// Lays `text` out again unless nothing changed since the last call. With `shrinkToFit` a
    /// text too large for `rect` is laid out at the largest size, down to `minFontSize`, at
    /// which it fits. Without the font (the font library logs why) there are no glyphs.
    void Update(World& world, std::string_view text, std::string_view font, const TextStyle& style,
                bool shrinkToFit, float minFontSize, const Vector4& rect);

    const std::shared_ptr<const Font>& font() const { return font_; }
    /// The size the text was laid out at after shrinking.
    float renderedSize() const { return renderedSize_; }
    /// The glyph quads in the rectangle's space.
    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }

    /// Adds the shadow, the outline and the glyphs in `color` to `mesh`, in that order, as
    /// quads of the font's atlas (so one batch).
    void AddTo(UiMesh& mesh, const Color& color, const TextEffects& effects) const;

private:
    void AddGlyphs(UiMesh& mesh, const Color& color, const Vector2& offset, float outlineWidth) const;

    struct Key {
        std::string text;
        std::string font;
        TextStyle style;
        bool shrinkToFit = false;
        float minFontSize = 0.0f;
        Vector4 rect{0.0f};
    };
    bool valid_ = false;
    Key key_;
    std::shared_ptr<const Font> font_;
    float renderedSize_ = 0.0f;
    std::vector<PlacedGlyph> glyphs_;
};

}  // namespace engine
