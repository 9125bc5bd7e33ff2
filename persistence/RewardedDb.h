/*
 * Keeps the used boosters as a list that `Fields` passes to a visitor under one name for storage.
 */
#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "framework/ISingleComponent.h"
#include "persistence/RecordEnums.h"

namespace cubeshot {

/// Boosters already used.
class RewardedDb : public ISingleComponent {
public:
    std::vector<BoosterType> usedBoosterTypes;

    void Fields(engine::FieldVisitor& v) { v.Field("usedBoosterTypes", usedBoosterTypes); }
};

}  // namespace cubeshot
