/*
 * Edits a UTF-8 string and refreshes the label after each change of text or focus; a click only
 * asks the parent menu, which is handed this field.
 */
#include "tools/debug/DMTextField.h"

#include "engine/core/SceneObject.h"
#include "tools/debug/DM.h"

namespace cubeshot {

void DMTextField::SetText(std::string text) {
    text_ = std::move(text);
    Show();
}

void DMTextField::Type(std::string_view utf8) {
    text_ += utf8;
    Show();
}

void DMTextField::EraseLast() {
    if (text_.empty()) return;
    // For the bytes 61 C3 A9, end steps back from A9 to C3 and both go, leaving 61.
    std::size_t end = text_.size() - 1;
    // Continuation bytes (10xxxxxx) belong to the sequence that starts before them.
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    text_.erase(end);
    Show();
}

void DMTextField::SetFocused(bool focused) {
    focused_ = focused;
    Show();
}

void DMTextField::OnPointerClick(const engine::PointerEventData&) {
    if (auto* menu = GetSceneObject().GetComponentInParent<DM>()) menu->Focus(this);
}

void DMTextField::Show() {
    if (auto* label = textLabel.Get()) label->SetText(focused_ ? text_ + "_" : text_);
}

}  // namespace cubeshot
