/*
 * Plays a medium haptic impact for a reported shot while vibrations are turned on. Start launches
 * a routine that waits kStartDelay seconds, then looks up the bus and the levels record and
 * subscribes OnShoot; shots before that give no impact.
 */
#include "ui/VibrationsController.h"

#include "engine/platform/Haptics.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/LevelsDb.h"

namespace cubeshot {

void VibrationsController::Start() {
    StartRoutine(Subscribe(engine::Ref<VibrationsController>(this)));
}

engine::Routine VibrationsController::Subscribe(engine::Ref<VibrationsController> self) {
    co_await engine::Seconds{kStartDelay};
    VibrationsController* controller = self.Get();
    // The controller can be destroyed during the wait, so the Ref is read only after it.
    if (controller == nullptr) co_return;
    GameEventSystem* bus = nullptr;
    MC::Instance().GetSingleComponent(controller, bus, true);
    MC::Instance().GetSingleComponent(controller, controller->levelsDb_, true);
    if (bus == nullptr) co_return;
    bus->PlayerShooted.Subscribe(controller, &VibrationsController::OnShoot);
    controller->subscribedBus_ = engine::Ref<GameEventSystem>(bus);
}

void VibrationsController::OnShoot(engine::Vector3) {
    // The flag is read at each shot, so a changed setting counts from the next one.
    if (levelsDb_ == nullptr || !levelsDb_->canVibrations) return;
    if (auto* haptics = GetWorld().GetSystem<engine::Haptics>())
        haptics->PlayImpact(engine::Haptics::Impact::Medium);
}

void VibrationsController::OnDestroy() {
    // The Ref is still empty if the controller goes before the delay has passed; nothing was
    // subscribed then.
    if (auto* bus = subscribedBus_.Get())
        bus->PlayerShooted.Unsubscribe(this, &VibrationsController::OnShoot);
    subscribedBus_.Reset();
}

}  // namespace cubeshot
