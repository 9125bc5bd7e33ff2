/*
 * Builds level data through a factory that reports a missing id as a failed result.
 */
#include "services/LevelAnalyticsData.h"

namespace cubeshot {

engine::Result<LevelAnalyticsData> LevelAnalyticsData::Create(std::int32_t levelNumber,
                                                              std::optional<std::string> levelId,
                                                              analytics::LevelResult result) {
    // Only an absent id fails; an empty string passes. This check must precede the dereference
    // below, which needs a value.
    if (!levelId) return engine::Result<LevelAnalyticsData>::Fail(kMissingLevelId);
    return engine::Result<LevelAnalyticsData>::Ok(
        LevelAnalyticsData(levelNumber, std::move(*levelId), result));
}

std::string LevelAnalyticsData::GetResult() const {
    return levelResult == analytics::LevelResult::Win ? "level_completed" : "level_failed";
}

}  // namespace cubeshot
