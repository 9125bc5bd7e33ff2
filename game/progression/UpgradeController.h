#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "framework/ISingleComponent.h"
#include "framework/RegisteredRecord.h"
#include "game/progression/UpgradeButtonType.h"
#include "game/progression/UpgradeData.h"
#include "game/progression/UpgradeEntityConfig.h"

namespace cubeshot {

class AdController;
class GameEventSystem;
class PlayerDb;
class UpgradeDb;

/// Reads the installed weapon's upgrade tables at the player's levels and carries out the
/// shop's purchases, for money or for a rewarded advertisement.
///
/// A plain object, one per weapon installation, always held by `std::shared_ptr` (make it with
/// `Create`): the installer keeps the newest one, the registry refers to it weakly, and a
/// rewarded request in flight keeps only a weak handle, so an answer that comes after the
/// controller was replaced and freed does nothing. Main thread only.
class UpgradeController final : public ISingleComponent,
                                public std::enable_shared_from_this<UpgradeController> {
public:
    using Tables = std::array<std::shared_ptr<UpgradeData>, 3>;
    using OnUpgrade = std::function<void()>;

    static std::shared_ptr<UpgradeController> Create() { return std::make_shared<UpgradeController>(); }

    /// Registers itself under UpgradeController (mode Force), looks up the AdController, the
    /// PlayerDb, the UpgradeDb and the GameEventSystem, and keeps `data`. The player's levels are
    /// read from the UpgradeDb registered at the time of each read: records loaded anew replace it.
    void Init(const Tables& data);

    /// The level data of the first table of class T at the player's level (capped at the
    /// table's last level). False, with "Missing upgrade lvl data", when the level map lacks
    /// the table or no UpgradeDb is registered; false without a message when no table is of
    /// class T.
    template <class T>
    bool TryGetLvlData(const UpgradeLvlData*& lvlData) const {
        lvlData = nullptr;
        for (const auto& table : upgradeData)
            if (const auto* typed = dynamic_cast<const T*>(table.get())) return TryReadLevel(*typed, lvlData);
        return false;
    }

    /// A shop click: `Purchase` pays with money; any other value (`Rewarded`, and `Max`, whose
    /// button the shop keeps disabled) asks for a rewarded advertisement.
    void HandleUpgrade(const std::shared_ptr<UpgradeEntityConfig>& upgradeConfig,
                       UpgradeButtonType buttonType, OnUpgrade onUpgrade = {});

    const Tables& UpgradeDataTables() const { return upgradeData; }

private:
    bool TryReadLevel(const UpgradeData& table, const UpgradeLvlData*& lvlData) const;
    /// Refused, with a warning, when the balance does not cover the price.
    bool TryPurchaseUpgrade(const std::shared_ptr<UpgradeEntityConfig>& upgradeConfig,
                            const OnUpgrade& onUpgrade);
    void TryRewardedUpgrade(const std::shared_ptr<UpgradeEntityConfig>& upgradeConfig, OnUpgrade onUpgrade);
    void CompleteRewardedUpgrade(bool earned, const std::shared_ptr<UpgradeEntityConfig>& upgradeConfig,
                                 const OnUpgrade& onUpgrade);

    Tables upgradeData;
    engine::Ref<AdController> adController;
    RegisteredRecord<PlayerDb> playerDb;
    RegisteredRecord<UpgradeDb> upgradeDb;
    engine::Ref<GameEventSystem> eventSystem;
};

}  // namespace cubeshot
