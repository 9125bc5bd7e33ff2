/*
 * Passes a widget's click on as the component's own event, from Start until OnDestroy.
 */
#include "game/rewards/DefaultButton.h"

namespace cubeshot {

void DefaultButton::Start() {
    engine::Button* widget = button.Get();
    if (widget == nullptr) return;
    // Remembers the widget actually subscribed to, so OnDestroy unsubscribes there even if
    // `button` changes meanwhile.
    wiring_.widget = button;
    wiring_.token = widget->onClick.Subscribe([self = engine::Ref<DefaultButton>(this)] {
        if (auto* alive = self.Get()) alive->OnClick();
    });
}

void DefaultButton::OnClick() {
    ButtonClickedCallback.Raise();
}

void DefaultButton::OnDestroy() {
    if (auto* widget = wiring_.widget.Get()) widget->onClick.Unsubscribe(wiring_.token);
    wiring_.widget = {};
}

}  // namespace cubeshot
