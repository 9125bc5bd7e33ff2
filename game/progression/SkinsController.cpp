#include "game/progression/SkinsController.h"

#include "framework/MC.h"

namespace cubeshot {

void SkinsController::Awake() {
    MC::Instance().Add<SkinsController>(this, SetMode::None);
}

void SkinsController::Setup() {
    playerDb.Find(this, true);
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
