#pragma once

#include <string>
#include <string_view>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvents.h"

namespace cubeshot {

/// A one-line text field of the debug menu. A click gives it the keyboard: the host forwards
/// typed text and erasures through the menu (`DM::TypeText`, `DM::EraseText`). `textLabel`
/// shows the text, with a trailing "_" while the field has the keyboard.
class DMTextField : public engine::ComponentOf<DMTextField>, public engine::IPointerClickHandler {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    /// Adds UTF-8 text at the end.
    void Type(std::string_view utf8);
    /// Removes the last character (a whole UTF-8 sequence).
    void EraseLast();
    bool focused() const { return focused_; }
    void SetFocused(bool focused);

    void OnPointerClick(const engine::PointerEventData& eventData) override;
    void Awake() override { Show(); }

    void Fields(engine::FieldVisitor& v) {
        v.Field("text", text_);
        v.Field("textLabel", textLabel);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    engine::Ref<engine::Label> textLabel;

private:
    void Show();

    std::string text_;
    bool focused_ = false;
};

}  // namespace cubeshot
