/*
 * Makes the result screen's configuration asset and its three components known to the content
 * system by name.
 */
#include "game/rewards/RewardsContent.h"

#include "engine/content/ContentTypes.h"
#include "game/rewards/ButtonsResultConfig.h"
#include "game/rewards/ButtonsResultController.h"
#include "game/rewards/DefaultButton.h"
#include "game/rewards/RewardedButton.h"

namespace cubeshot {

void RegisterRewardsContent(engine::ContentTypes& types) {
    types.RegisterAsset<ButtonsResultConfig>("ButtonsResultConfig");
    types.RegisterComponent<ButtonsResultController>("ButtonsResultController");
    types.RegisterComponent<DefaultButton>("DefaultButton");
    // Registered separately from DefaultButton, its base, as it adds fields of its own.
    types.RegisterComponent<RewardedButton>("RewardedButton");
}

}  // namespace cubeshot
