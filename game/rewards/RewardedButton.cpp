/*
 * Switches on the picture set that matches the offered reward and labels the multipliers.
 */
#include "game/rewards/RewardedButton.h"

namespace cubeshot {

void RewardedButton::RemapReferences(const engine::CloneMap& map) {
    rewardedTypeViews.OnBeforeSerialize();
    engine::RemapFieldReferences(*this, map);
    rewardedTypeViews.OnAfterDeserialize();
}

void RewardedButton::Setup(RewardedType type) {
    rewardedType = type;
    if (const auto view = rewardedTypeViews.find(type); view != rewardedTypeViews.end())
        if (auto* object = view->second.Get()) object->SetActive(true);
    auto* text = rewardMultiplierText.Get();
    if (text == nullptr) return;
    // Other types leave the label's text as it was.
    if (type == RewardedType::RewardMultiplierX5)
        text->SetText("x5");
    else if (type == RewardedType::RewardMultiplierX3)
        text->SetText("x3");
}

}  // namespace cubeshot
