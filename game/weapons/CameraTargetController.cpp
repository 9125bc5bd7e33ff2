/*
 * Passes a weapon's radius on to the camera's target group and makes itself available through MC
 * on waking.
 */
#include "game/weapons/CameraTargetController.h"

#include "framework/MC.h"

namespace cubeshot {

void CameraTargetController::Awake() {
    MC::Instance().Add<CameraTargetController>(this, SetMode::Force);
}

void CameraTargetController::SetWeaponRadiusValue(float weaponRadiusValue) {
    engine::CameraTargetGroup* group = cameraTargetGroup.Get();
    // Reading the front member below needs a list that is not empty.
    if (group == nullptr || group->members.empty()) return;
    group->members.front().radius = weaponRadiusValue;
}

void CameraTargetController::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

}  // namespace cubeshot
