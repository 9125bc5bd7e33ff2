#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace cubeshot {

namespace analytics {
/// The analytics layer's own level result (not the game's LevelResult).
enum class LevelResult : std::int32_t { Win = 0, Lose = 1 };
}  // namespace analytics

/// What a backend is told about one finished level. Built only with an id.
class LevelAnalyticsData {
public:
    static constexpr const char* LevelIDName = "level_id";
    static constexpr const char* LevelNumberName = "level_number";
    static constexpr const char* kMissingLevelId = "Argument missing: levelId";

    /// Fails with "Argument missing: levelId" when `levelId` is missing.
    static engine::Result<LevelAnalyticsData> Create(
        std::int32_t levelNumber, std::optional<std::string> levelId,
        analytics::LevelResult result = analytics::LevelResult::Win);

    std::int32_t LevelNumber() const { return levelNumber_; }
    const std::string& LevelID() const { return levelId_; }
    /// "level_completed" for Win, "level_failed" for any other value.
    std::string GetResult() const;

    analytics::LevelResult levelResult = analytics::LevelResult::Win;

private:
    LevelAnalyticsData(std::int32_t levelNumber, std::string levelId, analytics::LevelResult result)
        : levelResult(result), levelNumber_(levelNumber), levelId_(std::move(levelId)) {}

    std::int32_t levelNumber_ = 0;
    std::string levelId_;
};

/// An analytics backend the wrapper fans events out to.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(const std::string& eventName, const LevelAnalyticsData& levelAnalyticsData) = 0;
    virtual void LogEvent(const std::string& eventName,
                          const std::vector<std::pair<std::string, std::string>>& data) = 0;

protected:
    IAnalytics() = default;
    IAnalytics(const IAnalytics&) = default;
    IAnalytics& operator=(const IAnalytics&) = default;
};

}  // namespace cubeshot
