#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class World;
}

namespace cubeshot::game_screen_displays {

// The boosters' calls on the one live game screen (its clip top-up, the unlimited clip while a
// temporary weapon is in use, the wallet with its multiplier), found by a scene search by class.
// The templates are the booster assets' display templates; `amount` is what the top-up's "+N"
// display shows. Each call returns false when no live game screen takes it.
//
// This build has no game screen class yet: the calls find none and return false, with an
// information line, while the boosters' effects on the game (rounds, prices, the weapon) still
// take place. The screens' merge points these at GameScreen's BoostClip, BoostInfinityClip,
// CancelBoostInfinityClip, BoostMoney and CancelBoostMoney.

bool BoostClip(engine::World& world, const engine::Ref<engine::SceneObject>& clipViewTemplate,
               const engine::Ref<engine::SceneObject>& amountTemplate, std::int32_t amount, float targetScale,
               float animationTime);
bool BoostInfinityClip(engine::World& world, const engine::Ref<engine::SceneObject>& clipViewTemplate);
bool CancelBoostInfinityClip(engine::World& world);
bool BoostMoney(engine::World& world, const engine::Ref<engine::SceneObject>& multiplierTemplate,
                std::int32_t multiplierCoefficient, float targetScale, float animationTime);
bool CancelBoostMoney(engine::World& world);

}  // namespace cubeshot::game_screen_displays
