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

    /// Adds the glyphs to `mesh` in `color`, moved by `offset` and thickened by `outlineWidth`
    /// (the rectangle's units beyond the glyph edge, at most a tenth of the rendered size, where
    /// the distance field's reach ends), as distance-field text.
    void AddTo(UiMesh& mesh, const Color& color, const Vector2& offset = Vector2{0.0f},
               float outlineWidth = 0.0f) const;

private:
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
