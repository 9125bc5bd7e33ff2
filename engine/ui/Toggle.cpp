/*
 * Switches a stored flag on clicks or calls and enables the referenced graphic to match it.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    // Setting the value it already has raises nothing.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic.Get()) check->SetEnabled(isOn_);
}

}  // namespace engine
