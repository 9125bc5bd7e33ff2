#include "game/boosters/BoosterMoneyMultiplierConfig.h"

#include "framework/MC.h"
#include "game/boosters/GameScreenDisplays.h"
#include "game/destruction/CubeHoleManager.h"

namespace cubeshot {

void BoosterMoneyMultiplierConfig::Activate(engine::World& world) {
    CubeHoleManager* holes = nullptr;
    if (MC::Instance().GetSingleComponent(this, holes, true)) holes->MultiplierCubeCost(boostValue);
    game_screen_displays::BoostMoney(world, multiplierCurrencyAreaTemplate, boostValue, targetScale,
                                     animationTime);
}

void BoosterMoneyMultiplierConfig::Deactivate(engine::World& world) {
    isActive = false;
    // Looked up again: the level (and its holes) may have been replaced since the activation.
    CubeHoleManager* holes = nullptr;
    if (MC::Instance().GetSingleComponent(this, holes, true)) holes->ResetCubeCostToDefault();
    game_screen_displays::CancelBoostMoney(world);
}

}  // namespace cubeshot
