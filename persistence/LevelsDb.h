#pragma once

#include <cstdint>
#include <limits>

#include "engine/content/Fields.h"
#include "framework/ISingleComponent.h"
#include "framework/SerializedObservableData.h"

namespace cubeshot {

/// Level progress and the haptics setting.
class LevelsDb : public ISingleComponent {
public:
    /// The "none" value of the scene indices.
    static constexpr std::int32_t kNoIndex = std::numeric_limits<std::int32_t>::min();

    /// Levels won so far: the zero-based number of the level being played.
    std::int32_t currentLevel = 0;
    /// Scene index of the last random pick of a level.
    std::int32_t lastLevelPrefabIndex = kNoIndex;
    /// Scene index of the level being played.
    std::int32_t currentLevelPrefabIndex = kNoIndex;
    /// The haptics setting.
    bool canVibrations = true;
    SerializedObservableData<float> currentLevelDestructionProgress;
    /// Restarts of the current level since its scene was chosen; not stored.
    std::int32_t sessionTryAmount = 0;
    /// Not stored.
    bool isFirstTrySession = true;

    void Fields(engine::FieldVisitor& v) {
        v.Field("currentLevel", currentLevel);
        v.Field("lastLevelPrefabIndex", lastLevelPrefabIndex);
        v.Field("currentLevelPrefabIndex", currentLevelPrefabIndex);
        v.Field("canVibrations", canVibrations);
        v.Field("currentLevelDestructionProgress", currentLevelDestructionProgress);
    }
};

}  // namespace cubeshot
