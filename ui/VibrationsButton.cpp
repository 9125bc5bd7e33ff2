/*
 * Keeps the haptics icon and the flag in LevelsDb in step. Start copies the stored flag to the
 * icon; a click then takes the state from the icon, flips it and writes it back.
 */
#include "ui/VibrationsButton.h"

#include "framework/MC.h"
#include "persistence/LevelsDb.h"

namespace cubeshot {

bool VibrationsButton::IsOn() const {
    // A missing icon or an icon without a sprite counts as off, even if `on` is itself null.
    const auto* image = icon.Get();
    return image != nullptr && image->sprite != nullptr && image->sprite == on;
}

void VibrationsButton::IsOn(bool isOn) {
    if (auto* image = icon.Get()) image->sprite = isOn ? on : off;
}

void VibrationsButton::Start() {
    MC::Instance().GetSingleComponent(this, levelsDb_, true);
    if (levelsDb_ != nullptr) IsOn(levelsDb_->canVibrations);
    if (auto* widget = button.Get()) {
        widget->onClick.Subscribe(this, &VibrationsButton::OnClick);
        listening_ = true;
    }
}

void VibrationsButton::OnClick() {
    IsOn(!IsOn());
    if (levelsDb_ != nullptr) levelsDb_->canVibrations = IsOn();
}

void VibrationsButton::OnDestroy() {
    if (!listening_) return;
    if (auto* widget = button.Get()) widget->onClick.Unsubscribe(this, &VibrationsButton::OnClick);
    listening_ = false;
}

}  // namespace cubeshot
