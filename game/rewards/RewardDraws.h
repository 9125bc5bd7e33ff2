#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/SerializedDictionary.h"
#include "game/flow/ClickType.h"
#include "game/flow/RewardedRank.h"
#include "game/flow/RewardedType.h"
#include "game/rewards/ButtonsResultConfig.h"

namespace cubeshot {

class LevelsDb;

/// The offer lists of a result screen, by rank.
using RewardedTypesData = SerializedDictionary<RewardedRank, std::vector<RewardedType>>;
/// A uniform draw in [0, 1] (the world's generator in the game, a script in tests).
using RewardDraw = std::function<float()>;

/// The draws behind a result screen's offer, as free functions so that tests can script each
/// draw. Bad data never stops the result screen: each fault is one error line and the offer
/// falls back to `None` (no list) or to index 0 (a chance row that does not fit its list).
namespace reward_draws {

/// "Special" only when the Special list exists and the level's progress earns it: never after a
/// continue; at once on a first try (no restart yet) from half the target on; otherwise one
/// draw per qualifying row, from the last row to the first, until one succeeds.
bool CanGetSpecialReward(const LevelsDb& levelsDb, const std::vector<SpecialRewardChanceByPercent>& rows,
                         const RewardDraw& draw);

/// The rank whose list the offer comes from. The special draw is made only when the screen has
/// a Special list.
RewardedRank HandleGetRewardedRank(const RewardedTypesData& data, const std::function<bool()>& canGetSpecial);

/// The position in `list` to offer: for each chance row from the last to the first whose
/// reward (`list` at the row's position) differs from `lastReward`, one draw; the first that
/// succeeds gives its row's `index`; none gives 0. Rows longer than the list, or a winning
/// row's index outside the list: an error line and 0.
std::int32_t GetRewardIndex(const std::vector<RewardedType>& list, const std::vector<RewardIndexChance>& rows,
                            RewardedType lastReward, const RewardDraw& draw);

/// The reward to offer from the chosen rank's list: its one element, or the drawn index. A
/// missing or empty list: an error line and `None`.
RewardedType HandleGetRewardedTypeByAvailable(const RewardedTypesData& data, RewardedRank rank,
                                              const std::vector<RewardIndexChance>& rows,
                                              RewardedType lastReward, const RewardDraw& draw);

}  // namespace reward_draws

/// The click a result screen closes with after `rewardedType`. A reward missing from the
/// mapping is an error line and closes as `None`; with `None` missing too, a second error line
/// and `GoToMainMenu`, the one way on that both result states take, so no screen is left
/// without a way out.
ClickType CloseClickTypeByReward(
    const SerializedDictionary<RewardedType, ClickType>& screenCloseClickEventTypeByRewardType,
    RewardedType rewardedType);

}  // namespace cubeshot
