#include "game/progression/SkinsController.h"

#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"

namespace cubeshot {

void SkinsController::Awake() {
    MC::Instance().Add<SkinsController>(this, SetMode::None);
}

void SkinsController::Setup() {
    playerDb.Find(this, true);
    if (auto* old = eventSystem.Get()) old->LevelCompleteWithResultCallback.Unsubscribe(this, &SkinsController::CheckGenerateSkin);
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    if (auto* bus = eventSystem.Get()) bus->LevelCompleteWithResultCallback.Subscribe(this, &SkinsController::CheckGenerateSkin);
}

void SkinsController::OnDestroy() {
    if (auto* bus = eventSystem.Get()) bus->LevelCompleteWithResultCallback.Unsubscribe(this, &SkinsController::CheckGenerateSkin);
}

void SkinsController::CheckGenerateSkin() {
    if (auto* bus = eventSystem.Get()) bus->HandleMoveToResult();
}

engine::Ref<engine::SceneObject> SkinsController::GetCurrentSkinTemplate() const {
    const auto player = playerDb.Get(this);
    if (!player) return {};
    const auto entry = skinConfigsData.find(player->currentWeaponType);
    if (entry == skinConfigsData.end()) return {};
    for (const auto& skin : entry->second)
        if (skin && skin->Id() == player->currentWeaponSkinId) return skin->Template();
    return {};
}

}  // namespace cubeshot
