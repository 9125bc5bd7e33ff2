/*
 * Clears what a booster keeps from one run to the next and drives its active time as a coroutine
 * that resumes once a frame.
 */
#include "game/boosters/BoosterBaseConfig.h"

#include "engine/core/World.h"

namespace cubeshot {

void BoosterBaseConfig::ResetRunState() {
    StopWatching();
    isActive = false;
    BoosterReadyCallback = {};
    BoosterProgressUpdateCallback = {};
    BoosterUsedCallback = {};
}

engine::Routine BoosterBaseConfig::BoosterRoutine(std::shared_ptr<BoosterBaseConfig> booster,
                                                  engine::World* world) {
    booster->isActive = true;
    float remaining = booster->boostTime;
    // At 0 the loop still runs, so a boost time of 0 waits at least one frame.
    while (remaining >= 0.0f) {
        co_await engine::NextFrame{};
        remaining -= world->GetTime().deltaTime();
        booster->BoosterProgressUpdateCallback.Raise(remaining);
    }
    // Skipped if the booster was deactivated meanwhile, so its effect is not undone twice.
    if (booster->isActive) booster->Deactivate(*world);
    booster->isActive = false;
    booster->BoosterUsedCallback.Raise();
}

}  // namespace cubeshot
