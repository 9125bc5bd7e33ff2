/*
 * Raises `onClick` for a pointer click only while `IsInteractable()` holds.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace engine
