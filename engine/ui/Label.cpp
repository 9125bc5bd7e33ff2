#include "engine/ui/Label.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector4 Label::CurrentRect() const {
    const RectTransform* rectTransform = this->rectTransform();
    return rectTransform != nullptr ? rectTransform->rect() : Vector4{0.0f};
}

void Label::Refresh(const Vector4& rect) {
    const LayoutKey& last = cache_.key;
    // Compared member by member so that an unchanged label allocates nothing per frame.
    if (cache_.valid && last.text == text_ && last.font == font && last.fontSize == fontSize &&
        last.alignment == alignment && last.wrap == wrap && last.shrinkToFit == shrinkToFit &&
        last.minFontSize == minFontSize && last.lineSpacing == lineSpacing && last.rect == rect)
        return;
    LayoutKey key{text_, font, fontSize, alignment, wrap, shrinkToFit, minFontSize, lineSpacing, rect};
    cache_.valid = true;
    cache_.glyphs.clear();
    if (!cache_.font || cache_.key.font != key.font) cache_.font = FontLibrary::Of(GetWorld()).Get(font);
    cache_.key = std::move(key);
    cache_.renderedSize = fontSize;
    if (!cache_.font) return;
    const std::u32string characters = DecodeUtf8(text_);
    TextStyle style{fontSize, alignment, wrap, lineSpacing};
    if (shrinkToFit && !LayoutText(*cache_.font, characters, rect, style, nullptr).fits) {
        // The largest size that fits, to a tenth of a unit.
        float low = std::min(std::max(minFontSize, 0.1f), fontSize);
        float high = fontSize;
        style.fontSize = low;
        if (LayoutText(*cache_.font, characters, rect, style, nullptr).fits) {
            // Bounded, so that an absurd size cannot keep the search going.
            for (int step = 0; step < 40 && high - low > 0.1f; ++step) {
                style.fontSize = (low + high) * 0.5f;
                (LayoutText(*cache_.font, characters, rect, style, nullptr).fits ? low : high) =
                    style.fontSize;
            }
        }
        style.fontSize = low;
        cache_.renderedSize = low;
    }
    LayoutText(*cache_.font, characters, rect, style, &cache_.glyphs);
}

float Label::renderedFontSize() {
    Refresh(CurrentRect());
    return cache_.renderedSize;
}

Vector2 Label::preferredSize() {
    Refresh(CurrentRect());
    if (!cache_.font) return Vector2{0.0f};
    const TextStyle style{fontSize, alignment, false, lineSpacing};
    return LayoutText(*cache_.font, DecodeUtf8(text_), Vector4{0.0f}, style, nullptr).size;
}

const std::vector<PlacedGlyph>& Label::Glyphs() {
    Refresh(CurrentRect());
    return cache_.glyphs;
}

void Label::Populate(UiMesh& mesh) {
    Refresh(mesh.rect());
    if (!cache_.font) return;
    const auto& atlas = cache_.font->atlas();
    if (shadow) {
        // The shadow fades with the text it belongs to.
        const Color under(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * color.a);
        for (const PlacedGlyph& glyph : cache_.glyphs) {
            const Vector4 moved(glyph.rect.x + shadowOffset.x, glyph.rect.y + shadowOffset.y, glyph.rect.z,
                                glyph.rect.w);
            mesh.AddRect(moved, glyph.uv, under, atlas, UiShading::DistanceText);
        }
    }
    for (const PlacedGlyph& glyph : cache_.glyphs)
        mesh.AddRect(glyph.rect, glyph.uv, color, atlas, UiShading::DistanceText);
}

}  // namespace engine
