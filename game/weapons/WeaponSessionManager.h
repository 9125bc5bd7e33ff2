#pragma once

#include <memory>
#include <optional>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/ISingleComponent.h"
#include "framework/RegisteredRecord.h"
#include "game/progression/UpgradeController.h"
#include "game/progression/WeaponUpgradeConfig.h"
#include "game/weapons/WeaponConfig.h"

namespace cubeshot {

class GameEventSystem;
class UpgradeDb;
class WeaponManager;

/// Turns the owned weapon type and the upgrade levels bought for it into a `WeaponConfig` and
/// has the weapon manager install it: at set-up, when a weapon is bought (`currentWeapon`
/// changes) and when an upgrade level is bought (`WeaponUpgraded`). Each installation makes a
/// new `UpgradeController`, which this manager owns (shared) until the next one.
///
/// A scene component of the level; registers itself (mode Force) when created. Main thread only.
class WeaponSessionManager final : public engine::ComponentOf<WeaponSessionManager>, public ISingleComponent {
public:
    /// Called by the level's set-up after WeaponManager's.
    void Setup();
    /// The weapon back to full ammunition, released and turned as at set-up (a restart).
    void Reset();
    /// Full ammunition for the installed weapon (a continued level, the clip reward).
    void ResetAmmo();
    /// The figures of a temporary weapon of `targetWeaponType`: its own damage and radius
    /// tables at the levels bought for the owned weapon (capped at the target table's last
    /// level), and 100 rounds. None, with an error, when a bundle or a table is missing.
    std::optional<WeaponConfig> GetWeaponConfigByType(WeaponType targetWeaponType);

    /// The controller of the weapon installed last (also registered under UpgradeController).
    const std::shared_ptr<UpgradeController>& CurrentUpgradeController() const { return upgradeController; }

    static constexpr std::int32_t TempWeaponAmmo = 100;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void Fields(engine::FieldVisitor& v) {
        v.Field("upgradeConfig", upgradeConfig);
        v.Field("weaponManager", weaponManager);
    }

    // Configured.
    std::shared_ptr<WeaponUpgradeConfig> upgradeConfig;
    engine::Ref<WeaponManager> weaponManager;

private:
    void UpdateWeapon();
    void InstallWeaponWithUpgrades(WeaponType weaponType);
    std::optional<WeaponConfig> GetWeaponConfig(const UpgradeController& controller,
                                                const UpgradeDb& db) const;
    static void IntializeWeaponUpgradeData(const UpgradeController::Tables& upgrades, UpgradeDb& db);
    /// The bundle of a weapon type, or null with an error.
    const WeaponUpgradeDataConfig* Bundle(WeaponType weaponType) const;

    RegisteredRecord<UpgradeDb> upgradeDb;
    engine::Ref<GameEventSystem> eventSystem;
    std::shared_ptr<UpgradeController> upgradeController;
    /// The record whose `currentWeapon` this manager listens to; one loaded anew replaces it.
    std::weak_ptr<UpgradeDb> subscribedDb;
};

}  // namespace cubeshot
