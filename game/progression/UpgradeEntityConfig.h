#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/render/Texture2D.h"

namespace cubeshot {

/// One shop entry: what a button buys, its price and the level it reports. The shop's
/// concrete entries (an upgrade track, the next weapon) derive from it.
class UpgradeEntityConfig : public engine::Asset {
public:
    /// The button's label and the name reported with the upgrade events.
    std::string upgradeName;

    const std::string& UpgradeName() const { return upgradeName; }

    virtual std::shared_ptr<engine::Texture2D> Icon() const = 0;
    /// The price of the next step.
    virtual std::int32_t GetCost() const = 0;
    /// The level reported after a purchase.
    virtual std::int32_t GetCurrentLevel() const = 0;
    /// Applies one step.
    virtual void Upgrade() = 0;
    /// Whether a further step exists.
    virtual bool CanBeUpgraded() const = 0;
};

}  // namespace cubeshot
