/*
 * Keeps a label's text block in step with its fields and reads glyphs, drawn size and mesh data
 * back from it. The public methods here refresh the block first, so a changed field takes effect
 * at the next read.
 */
#include "engine/ui/Label.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector4 Label::CurrentRect() const {
    const RectTransform* rectTransform = this->rectTransform();
    return rectTransform != nullptr ? rectTransform->rect() : Vector4{0.0f};
}

void Label::Refresh(const Vector4& rect) {
    block_.Update(GetWorld(), text_, font, TextStyle{fontSize, alignment, wrap, lineSpacing}, shrinkToFit,
                  minFontSize, rect);
}

float Label::renderedFontSize() {
    Refresh(CurrentRect());
    return block_.renderedSize();
}

Vector2 Label::preferredSize() {
    Refresh(CurrentRect());
    if (!block_.font()) return Vector2{0.0f};
    // Wrapping is off and the size is `fontSize`, so neither the rectangle nor shrinking affects
    // the result.
    const TextStyle style{fontSize, alignment, false, lineSpacing};
    return LayoutText(*block_.font(), DecodeUtf8(text_), Vector4{0.0f}, style, nullptr).size;
}

const std::vector<PlacedGlyph>& Label::Glyphs() {
    Refresh(CurrentRect());
    return block_.glyphs();
}

void Label::Populate(UiMesh& mesh) {
    Refresh(mesh.rect());
    block_.AddTo(mesh, color,
                 TextEffects{shadow, shadowColor, shadowOffset, outline, outlineColor, outlineWidth});
}

}  // namespace engine
