#pragma once

#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "game/progression/UpgradeEntityConfig.h"

namespace cubeshot {

/// The shop's entries; their order is the order of the buttons.
class UpgradesConfig final : public engine::Asset {
public:
    std::vector<std::shared_ptr<UpgradeEntityConfig>> configs;

    const std::vector<std::shared_ptr<UpgradeEntityConfig>>& Configs() const { return configs; }

    void Fields(engine::FieldVisitor& v) { v.Field("configs", configs); }
};

}  // namespace cubeshot
