/*
 * Applies and undoes the price multiplier in two places, the level's holes and the game screen's
 * money display. Each is looked up on every call and skipped when not found, so the asset keeps no
 * pointer to them.
 */
#include "game/boosters/BoosterMoneyMultiplierConfig.h"

#include "framework/MC.h"
#include "game/destruction/CubeHoleManager.h"
#include "ui/GameScreen.h"

namespace cubeshot {

void BoosterMoneyMultiplierConfig::Activate(engine::World& world) {
    CubeHoleManager* holes = nullptr;
    if (MC::Instance().GetSingleComponent(this, holes, true)) holes->MultiplierCubeCost(boostValue);
    if (GameScreen* screen = GameScreen::FindLive(world))
        screen->BoostMoney(multiplierCurrencyAreaTemplate.Get(), boostValue, targetScale, animationTime);
}

void BoosterMoneyMultiplierConfig::Deactivate(engine::World& world) {
    // Cleared here too, so that BoosterRoutine does not deactivate again after an early end.
    isActive = false;
    // Looked up again: the level (and its holes) may have been replaced since the activation.
    CubeHoleManager* holes = nullptr;
    if (MC::Instance().GetSingleComponent(this, holes, true)) holes->ResetCubeCostToDefault();
    if (GameScreen* screen = GameScreen::FindLive(world)) screen->CancelBoostMoney();
}

}  // namespace cubeshot
