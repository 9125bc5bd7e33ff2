/*
 * Tracks whether a control is pressed and tints its graphic to match. The methods here that change
 * the state end in `RefreshTint`, which picks the colour afresh from the current state.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// `pressed_` is not copied, so a copy made during a press does not inherit it.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerClickHandler(other),
      targetGraphic(other.targetGraphic),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      interactable_(other.interactable_) {}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && GroupStateAt(GetSceneObject()).interactable;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* target = targetGraphic.Get();
    // The object's own Graphic stands in only when no target was assigned; an assigned one that is
    // gone leaves nothing tinted.
    if (target == nullptr && !targetGraphic.IsAssigned()) target = GetSceneObject().GetComponent<Graphic>();
    if (target == nullptr) return;
    if (!IsActiveAndEnabled()) {
        // `disabledColor` is for enabled components that cannot be used; a disabled component
        // returns to normal.
        target->SetTint(normalColor);
    } else if (!IsInteractable()) {
        target->SetTint(disabledColor);
    } else {
        target->SetTint(pressed_ ? pressedColor : normalColor);
    }
}

}  // namespace engine
