#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "persistence/DataAttribute.h"
#include "persistence/LevelsDb.h"
#include "persistence/PlayerDb.h"
#include "persistence/RewardedDb.h"
#include "persistence/TutorialDb.h"
#include "persistence/UpgradeDb.h"

namespace cubeshot {

/// The five records of the player, stored together as "engineconfig.slsy". A fresh bundle
/// holds no records; reading one creates every record with its defaults first.
struct ProjectData {
    std::shared_ptr<LevelsDb> levelsDb;
    std::shared_ptr<PlayerDb> playerDb;
    std::shared_ptr<UpgradeDb> upgradeDb;
    std::shared_ptr<RewardedDb> rewardedDb;
    std::shared_ptr<TutorialDb> tutorialDb;

    static constexpr const char* kFileName = "engineconfig.slsy";
    static DataAttribute GetDataAttribute() {
        return DataAttribute(kFileName, SaveLoadType::Json, EncryptionType::Binary);
    }

    void Fields(engine::FieldVisitor& v) {
        v.Field("levelsDb", levelsDb);
        v.Field("playerDb", playerDb);
        v.Field("upgradeDb", upgradeDb);
        v.Field("rewardedDb", rewardedDb);
        v.Field("tutorialDb", tutorialDb);
    }
};

}  // namespace cubeshot
