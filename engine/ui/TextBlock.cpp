/*
 * Keeps one text's glyph quads between frames and emits them into a UI mesh. `Update` compares its
 * arguments with the stored key and, on a difference, looks up the font if needed, shrinks the
 * size by trial layouts and refills the glyph list. `AddTo` turns that list into rectangles layer
 * by layer, so `Update` has to run first: until then there is no font and nothing is drawn.
 */
#include "engine/ui/TextBlock.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"

namespace engine {

void TextBlock::Update(World& world, std::string_view text, std::string_view font, const TextStyle& style,
                       bool shrinkToFit, float minFontSize, const Vector4& rect) {
    const Key& last = key_;
    // Compared member by member so that an unchanged text allocates nothing per frame.
    if (valid_ && last.text == text && last.font == font && last.style.fontSize == style.fontSize &&
        last.style.alignment == style.alignment && last.style.wrap == style.wrap &&
        last.style.lineSpacing == style.lineSpacing && last.shrinkToFit == shrinkToFit &&
        last.minFontSize == minFontSize && last.rect == rect)
        return;
    // Worked out before the key is overwritten, because `last` refers to `key_` itself. A null
    // font never counts as the same, so the next change of the key asks the library again.
    const bool sameFont = valid_ && font_ && last.font == font;
    valid_ = true;
    key_.text.assign(text);
    key_.font.assign(font);
    key_.style = style;
    key_.shrinkToFit = shrinkToFit;
    key_.minFontSize = minFontSize;
    key_.rect = rect;
    glyphs_.clear();
    if (!sameFont) font_ = FontLibrary::Of(world).Get(font);
    renderedSize_ = style.fontSize;
    if (!font_) return;
    const std::u32string characters = DecodeUtf8(text);
    TextStyle fitted = style;
    if (shrinkToFit && !LayoutText(*font_, characters, rect, fitted, nullptr).fits) {
        // The largest size that fits, to a tenth of a unit.
        float low = std::min(std::max(minFontSize, 0.1f), style.fontSize);
        float high = style.fontSize;
        fitted.fontSize = low;
        // If even the smallest size overflows, the search is skipped and the text stays at that
        // size. Otherwise `low` holds a size that fits throughout: between 10 and 36 the gap of 26
        // is halved nine times, to about 0.05.
        if (LayoutText(*font_, characters, rect, fitted, nullptr).fits) {
            // Bounded, so that an absurd size cannot keep the search going.
            for (int step = 0; step < 40 && high - low > 0.1f; ++step) {
                fitted.fontSize = (low + high) * 0.5f;
                (LayoutText(*font_, characters, rect, fitted, nullptr).fits ? low : high) = fitted.fontSize;
            }
        }
        // The last size tried may be one that did not fit, so go back to `low`.
        fitted.fontSize = low;
        renderedSize_ = low;
    }
    LayoutText(*font_, characters, rect, fitted, &glyphs_);
}

void TextBlock::AddTo(UiMesh& mesh, const Color& color, const TextEffects& effects) const {
    // `AddGlyphs` relies on a positive size: it divides by it and uses it as the upper bound of a
    // clamp.
    if (!font_ || !(renderedSize_ > 0.0f)) return;
    const float around = effects.outline ? effects.outlineWidth : 0.0f;
    const auto faded = [&](const Color& c) { return Color(c.r, c.g, c.b, c.a * color.a); };
    if (effects.shadow) AddGlyphs(mesh, faded(effects.shadowColor), effects.shadowOffset, around);
    if (effects.outline) AddGlyphs(mesh, faded(effects.outlineColor), Vector2{0.0f}, around);
    AddGlyphs(mesh, color, Vector2{0.0f}, 0.0f);
}

void TextBlock::AddGlyphs(UiMesh& mesh, const Color& color, const Vector2& offset, float outlineWidth) const {
    // The atlas's distance falls from 0.5 at the edge to 0 `kPadding` baked pixels outside it.
    const float unitsPerPadding = Font::kPadding * renderedSize_ / Font::kBakeSize;
    // Converts a width in text units to a drop in distance value: a width equal to
    // `unitsPerPadding` would give 0.5, the whole fall.
    const float outline = std::clamp(outlineWidth, 0.0f, renderedSize_ * 0.1f) * 0.5f / unitsPerPadding;
    for (const PlacedGlyph& glyph : glyphs_) {
        const Vector4 moved(glyph.rect.x + offset.x, glyph.rect.y + offset.y, glyph.rect.z, glyph.rect.w);
        mesh.AddRect(moved, glyph.uv, color, font_->atlas(), UiShading::DistanceText, outline);
    }
}

}  // namespace engine
