/*
 * Plays the kick of a shot as tweens on the weapon's own transform. One kind tilts the weapon and
 * starts the return turn when the first tween completes; the other leaves both ways to a single
 * punch tween.
 */
#include "game/weapons/WeaponRecoil.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace cubeshot {

void WeaponRecoil::Recoil() {
    engine::Transform& transform = GetTransform();
    const engine::Vector3 rest = transform.eulerAngles();
    const float angle = GetWorld().GetRandom().Range(recoilAngle, recoilAngle + additionalRandomRecoil);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    const engine::Ref<engine::Transform> target(&transform);
    const float back = returnTime;
    // Lowering x tilts the weapon up: with rest.x at 10 and an angle of 4, the first tween ends at
    // 6 and its completion turns back to 10.
    tweens.LocalRotate(transform, {rest.x - angle, rest.y, rest.z}, recoilTime)
        .OnComplete([&tweens, target, rest, back] {
            // The tween dies with its object, so the transform is alive here; re-take it anyway.
            if (engine::Transform* t = target.Get()) tweens.LocalRotate(*t, rest, back);
        });
}

void WeaponRecoilHorizontal::Recoil() {
    engine::Transform& transform = GetTransform();
    const float distance = GetWorld().GetRandom().Range(recoilOffsetXMin, recoilOffsetXMax);
    const engine::Vector3 forward = transform.forward();
    const float length = glm::length(forward);
    // Written as a negated test so that a NaN length also returns before the division.
    if (!(length > 0.0f)) return;
    engine::TweenSystem::Of(GetWorld())
        .PunchPosition(transform, -distance * forward / length, returnTime, 10, 1.0f);
}

}  // namespace cubeshot
