#include "game/progression/SkinsController.h"

#include "framework/MC.h"

namespace cubeshot {

void SkinsController::Awake() {
    MC::Instance().Add<SkinsController>(this, SetMode::None);
}

void SkinsController::Setup() {
    MC::Instance().GetSingleComponent<PlayerDb>(this, playerDb, true);
}

engine::Ref<engine::SceneObject> SkinsController::GetCurrentSkinTemplate() const {
    if (playerDb == nullptr) return {};
    const auto entry = skinConfigsData.find(playerDb->currentWeaponType);
    if (entry == skinConfigsData.end()) return {};
    for (const auto& skin : entry->second)
        if (skin && skin->Id() == playerDb->currentWeaponSkinId) return skin->Template();
    return {};
}

}  // namespace cubeshot
