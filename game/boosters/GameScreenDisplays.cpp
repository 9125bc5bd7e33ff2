/*
 * Answers the boosters' display calls without touching the world. Each function ignores its
 * arguments and passes its own name to NoGameScreen, which writes an information line and returns
 * false. The shared helper keeps the wording and the result the same for each call.
 */
#include "game/boosters/GameScreenDisplays.h"

#include "engine/core/Log.h"

namespace cubeshot::game_screen_displays {

namespace {

bool NoGameScreen(const char* call) {
    engine::Log::Info(std::string("No game screen for the booster display ") + call);
    return false;
}

}  // namespace

bool BoostClip(engine::World&, const engine::Ref<engine::SceneObject>&,
               const engine::Ref<engine::SceneObject>&, std::int32_t, float, float) {
    return NoGameScreen("BoostClip");
}

bool BoostInfinityClip(engine::World&, const engine::Ref<engine::SceneObject>&) {
    return NoGameScreen("BoostInfinityClip");
}

bool CancelBoostInfinityClip(engine::World&) {
    return NoGameScreen("CancelBoostInfinityClip");
}

bool BoostMoney(engine::World&, const engine::Ref<engine::SceneObject>&, std::int32_t, float, float) {
    return NoGameScreen("BoostMoney");
}

bool CancelBoostMoney(engine::World&) {
    return NoGameScreen("CancelBoostMoney");
}

}  // namespace cubeshot::game_screen_displays
