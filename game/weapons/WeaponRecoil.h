#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace cubeshot {

/// The kick of a shot: the weapon tilts up by `recoilAngle` plus up to `additionalRandomRecoil`
/// degrees over `recoilTime` seconds, then turns back over `returnTime` seconds. Every weapon
/// template carries one (or the horizontal kind) on its own object.
class WeaponRecoil : public engine::ComponentOf<WeaponRecoil> {
public:
    virtual void Recoil();

    void Fields(engine::FieldVisitor& v) {
        v.Field("returnTime", returnTime);
        v.Field("recoilAngle", recoilAngle);
        v.Field("additionalRandomRecoil", additionalRandomRecoil);
        v.Field("recoilTime", recoilTime);
    }

    float returnTime = 0.0f;
    float recoilAngle = 0.0f;
    float additionalRandomRecoil = 0.0f;
    float recoilTime = 0.0f;
};

/// The kick of a heavy weapon: an elastic punch backwards along its forward axis by a distance
/// drawn from [recoilOffsetXMin, recoilOffsetXMax], over `returnTime` seconds.
class WeaponRecoilHorizontal final : public engine::ComponentOf<WeaponRecoilHorizontal, WeaponRecoil> {
public:
    void Recoil() override;

    void Fields(engine::FieldVisitor& v) {
        WeaponRecoil::Fields(v);
        v.Field("recoilOffsetXMin", recoilOffsetXMin);
        v.Field("recoilOffsetXMax", recoilOffsetXMax);
    }

    float recoilOffsetXMin = 0.0f;
    float recoilOffsetXMax = 0.0f;
};

}  // namespace cubeshot
