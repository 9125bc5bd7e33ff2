#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "framework/SerializedDictionary.h"
#include "game/flow/RewardedType.h"
#include "game/rewards/DefaultButton.h"

namespace cubeshot {

/// The result screen's reward button: one picture set per reward type and the multiplier text.
class RewardedButton : public engine::ComponentOf<RewardedButton, DefaultButton> {
public:
    /// Shows the picture set of `rewardedType` (the others stay as the template has them) and,
    /// for the multipliers, writes "x3" or "x5". A type without a picture set shows none.
    void Setup(RewardedType rewardedType);

    RewardedType RewardType() const { return rewardedType; }

    void Fields(engine::FieldVisitor& v) {
        DefaultButton::Fields(v);
        v.Field("rewardedTypeViews", rewardedTypeViews);
        v.Field("rewardMultiplierText", rewardMultiplierText);
        v.Field("rewardedType", rewardedType);
    }
    /// The remap walks the dictionary's stored pairs, not its live entries: bake, re-point and
    /// rebuild, or a copy's views would still be the template's objects.
    void RemapReferences(const engine::CloneMap& map) override;

    SerializedDictionary<RewardedType, engine::Ref<engine::SceneObject>> rewardedTypeViews;
    engine::Ref<engine::Label> rewardMultiplierText;
    RewardedType rewardedType = RewardedType::None;
};

}  // namespace cubeshot
