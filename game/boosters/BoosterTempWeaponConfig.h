#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "framework/SerializedDictionary.h"
#include "game/boosters/BoosterBaseConfig.h"
#include "game/weapons/WeaponType.h"
#include "ui/ClipView.h"

namespace cubeshot {

/// A stronger weapon for a while, in place of the player's own; ready at once, offered only
/// while the player's weapon type has a temporary weapon in `currentToBoostWeaponData`.
class BoosterTempWeaponConfig final : public BoosterBaseConfig {
public:
    /// The temporary weapon for each own weapon type.
    SerializedDictionary<WeaponType, WeaponType> currentToBoostWeaponData;
    /// The icon for each temporary weapon type.
    SerializedDictionary<WeaponType, std::shared_ptr<engine::Texture2D>> iconByWeaponTypeData;
    /// The unlimited-clip display shown while the temporary weapon is in use.
    engine::Ref<ClipView> clipViewTemplate;
    /// Played where the weapon stands when it is swapped (both ways).
    engine::Ref<engine::SceneObject> vfx;

    /// The icon of the temporary weapon for the player's weapon type; none without one.
    std::shared_ptr<engine::Texture2D> Icon() const override;
    bool IsAvailable() const override;
    void Activate(engine::World& world) override;
    void Deactivate(engine::World& world) override;

    void Fields(engine::FieldVisitor& v) {
        BaseFields(v);
        v.Field("currentToBoostWeaponData", currentToBoostWeaponData);
        v.Field("iconByWeaponTypeData", iconByWeaponTypeData);
        v.Field("clipViewTemplate", clipViewTemplate);
        v.Field("vfx", vfx);
    }

private:
    /// The temporary weapon for the player's weapon type, if there is one.
    const WeaponType* Target() const;
};

}  // namespace cubeshot
