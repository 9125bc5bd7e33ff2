/*
 * Sets up the rows by index, then the skin window, passing over unset references.
 */
#include "tools/debug/RewardsShowcase.h"

namespace cubeshot {

void RewardsShowcase::Start() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ButtonsResultController* row = rows[i].Get();
        // The index still advances, so later rows keep their own offers.
        if (row == nullptr) continue;
        RewardedTypesData data;
        data.emplace(RewardedRank::Simple, std::vector{i < offers.size() ? offers[i] : RewardedType::None});
        row->Setup(data);
    }
    if (auto* window = skinWindow.Get()) window->Setup(skinIcon);
}

}  // namespace cubeshot
