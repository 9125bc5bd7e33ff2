#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/PooledObjectType.h"
#include "framework/RegisteredRecord.h"

namespace cubeshot {

class Money;
class PlayerDb;

/// A hole whose trigger volume swallows falling cubes. An active hole pays the current cube
/// price into the player's money for every cube, drops a money piece where the cube entered and
/// shows an income popup; an inactive one swallows without paying.
class CubeHole final : public engine::ComponentOf<CubeHole> {
public:
    /// Room for the popups of a whole session, kept until `Reset`.
    static constexpr std::size_t kPopupsCapacity = 3000;

    CubeHole();

    /// Once per level: the price of a cube, and the player's purse from the registry.
    void Setup(int cubeCost);
    /// Clears the money pieces and popups (a restart); the player's money stays.
    void Reset();
    void SwitchActivity(bool active) { isActive = active; }
    /// Multiplies the price now paid; a second call multiplies again.
    void MultiplierCubeCost(int coefficient) { currentCubeCost *= coefficient; }
    void ResetCubeCostToDefault() { currentCubeCost = defaultCubeCost; }

    bool IsActive() const { return isActive; }
    int CurrentCubeCost() const { return currentCubeCost; }
    int DefaultCubeCost() const { return defaultCubeCost; }
    int MaxMoneyObjects() const { return maxMoneyObjects; }
    const std::vector<engine::Ref<Money>>& MoneyObjects() const { return moneyObjects; }
    const std::vector<engine::Sequence>& PopupsSequences() const { return popupsSequences; }

    // Configuration, for holes built in code.
    void SetMaxMoneyObjects(int count) { maxMoneyObjects = count; }
    void SetPooledTypes(PooledObjectType money, PooledObjectType popup) {
        moneyObjectType = money;
        moneyPopupType = popup;
    }

    void OnTriggerEnter(engine::Collider& other) override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("moneyObjectType", moneyObjectType);
        v.Field("maxMoneyObjects", maxMoneyObjects);
        v.Field("isActive", isActive);
        v.Field("moneyPopupType", moneyPopupType);
        v.Field("popScale", popScale);
        v.Field("popupDuration", popupDuration);
        v.Field("randomScale", randomScale);
        v.Field("randomPopupOffset", randomPopupOffset);
    }

private:
    void ShowMoneyIncomePopup(engine::Vector3 worldMoneyPosition);

    PooledObjectType moneyObjectType = PooledObjectType::Dollar;
    std::int32_t maxMoneyObjects = 20;
    std::int32_t defaultCubeCost = 0;
    std::int32_t currentCubeCost = 0;
    std::vector<engine::Ref<Money>> moneyObjects;
    /// The player's record; the purse paid into is its `moneyAmount`, taken with it at each use.
    RegisteredRecord<PlayerDb> playerDb;
    bool isActive = true;
    PooledObjectType moneyPopupType = PooledObjectType::MoneyIncomeText;
    /// World units the popup rises.
    float popScale = 5.0f;
    /// Seconds.
    float popupDuration = 1.6f;
    float randomScale = 0.2f;
    float randomPopupOffset = 8.0f;
    std::vector<engine::Sequence> popupsSequences;
};

}  // namespace cubeshot
