#pragma once

#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "game/flow/RewardedType.h"
#include "game/progression/SkinWindow.h"
#include "game/rewards/ButtonsResultController.h"

namespace cubeshot {

/// A developer scene's stand-in for the result screens and the skin offer: when it starts it
/// sets each reward row up with its one offer and opens the skin window with an icon, so that
/// their templates can be looked at (and screenshotted) without playing a level to its end.
class RewardsShowcase final : public engine::ComponentOf<RewardsShowcase> {
public:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    void Fields(engine::FieldVisitor& v) {
        v.Field("rows", rows);
        v.Field("offers", offers);
        v.Field("skinWindow", skinWindow);
        v.Field("skinIcon", skinIcon);
    }

    /// Each row gets the offer at its position (None past the end of `offers`).
    std::vector<engine::Ref<ButtonsResultController>> rows;
    std::vector<RewardedType> offers;
    engine::Ref<SkinWindow> skinWindow;
    std::shared_ptr<engine::Texture2D> skinIcon;
};

}  // namespace cubeshot
