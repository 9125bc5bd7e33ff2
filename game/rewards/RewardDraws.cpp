/*
 * Decides which reward a result screen offers and which click it closes with. The rank is chosen
 * first, then a reward from that rank's list, with chance rows tried from last to first.
 * Randomness comes only through the `draw` argument, so the same draws and data give the same
 * offer.
 */
#include "game/rewards/RewardDraws.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "persistence/LevelsDb.h"

namespace cubeshot {

namespace {

const char* RankName(RewardedRank rank) {
    return rank == RewardedRank::Special ? "Special" : "Simple";
}

}  // namespace

namespace reward_draws {

bool CanGetSpecialReward(const LevelsDb& levelsDb, const std::vector<SpecialRewardChanceByPercent>& rows,
                         const RewardDraw& draw) {
    if (!levelsDb.isFirstTrySession) return false;
    const float progress = levelsDb.currentLevelDestructionProgress.Value();
    if (levelsDb.sessionTryAmount == 0 && progress >= 0.5f) return true;
    // The draw is made only for rows whose threshold is reached. With rows (0.6, chance 0.3) and
    // (0.9, chance 0.5), progress 0.7 skips the second row and makes one draw against 0.3;
    // progress 0.95 tries 0.5 first, then 0.3.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (progress >= row->percent && draw() <= row->chance) return true;
    return false;
}

RewardedRank HandleGetRewardedRank(const RewardedTypesData& data,
                                   const std::function<bool()>& canGetSpecial) {
    return data.contains(RewardedRank::Special) && canGetSpecial() ? RewardedRank::Special
                                                                   : RewardedRank::Simple;
}

std::int32_t GetRewardIndex(const std::vector<RewardedType>& list, const std::vector<RewardIndexChance>& rows,
                            RewardedType lastReward, const RewardDraw& draw) {
    const auto size = static_cast<std::int32_t>(list.size());
    // Keeps `list[a]` below within bounds, since the loop uses row positions to index the list.
    if (rows.size() > list.size()) {
        engine::Log::Error(
            fmt::format("Reward chance rows ({0}) are more than the rewards of the list ({1}): "
                        "offering index 0",
                        rows.size(), list.size()));
        return 0;
    }
    for (auto a = static_cast<std::int32_t>(rows.size()) - 1; a >= 0; --a) {
        // Skips the previous offer without using up a draw. With three rows and the last reward at
        // position 2, the first draw is for row 1. If every row fails, index 0 is returned even
        // when it holds the previous reward.
        if (list[static_cast<std::size_t>(a)] == lastReward) continue;
        const RewardIndexChance& row = rows[static_cast<std::size_t>(a)];
        if (draw() > row.chance) continue;
        if (row.index < 0 || row.index >= size) {
            engine::Log::Error(
                fmt::format("Reward chance row {0} names index {1} outside the list of {2}: "
                            "offering index 0",
                            a, row.index, size));
            return 0;
        }
        return row.index;
    }
    return 0;
}

RewardedType HandleGetRewardedTypeByAvailable(const RewardedTypesData& data, RewardedRank rank,
                                              const std::vector<RewardIndexChance>& rows,
                                              RewardedType lastReward, const RewardDraw& draw) {
    const auto entry = data.find(rank);
    if (entry == data.end()) {
        engine::Log::Error(fmt::format("Missing reward list of rank {0}: offering None", RankName(rank)));
        return RewardedType::None;
    }
    const std::vector<RewardedType>& list = entry->second;
    if (list.empty()) {
        engine::Log::Error(fmt::format("Empty reward list of rank {0}: offering None", RankName(rank)));
        return RewardedType::None;
    }
    // A single reward is offered without a draw, even if it was also the previous one.
    if (list.size() == 1) return list.front();
    return list[static_cast<std::size_t>(GetRewardIndex(list, rows, lastReward, draw))];
}

}  // namespace reward_draws

ClickType CloseClickTypeByReward(
    const SerializedDictionary<RewardedType, ClickType>& screenCloseClickEventTypeByRewardType,
    RewardedType rewardedType) {
    const auto& mapping = screenCloseClickEventTypeByRewardType;
    if (const auto entry = mapping.find(rewardedType); entry != mapping.end()) return entry->second;
    // A missing None goes straight to the final fallback, without a second lookup of the same key.
    if (rewardedType != RewardedType::None) {
        engine::Log::Error(fmt::format("Missing close mapping of reward {0}: closing as None",
                                       RewardedTypeName(rewardedType)));
        if (const auto none = mapping.find(RewardedType::None); none != mapping.end()) return none->second;
    }
    engine::Log::Error("Missing close mapping of reward None: closing to the main menu");
    return ClickType::GoToMainMenu;
}

}  // namespace cubeshot
