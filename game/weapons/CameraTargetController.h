#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraTargetGroup.h"
#include "framework/ISingleComponent.h"

namespace cubeshot {

/// The camera target of the installed weapon: the weapon's focus radius becomes the radius of
/// the first member of the camera rig's target group, so a weapon with a larger focus frames a
/// larger area. Registers itself (mode Force) when it is created.
class CameraTargetController final : public engine::ComponentOf<CameraTargetController>,
                                     public ISingleComponent {
public:
    /// Does nothing without a group or a member.
    void SetWeaponRadiusValue(float weaponRadiusValue);

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void Fields(engine::FieldVisitor& v) { v.Field("cameraTargetGroup", cameraTargetGroup); }

    engine::Ref<engine::CameraTargetGroup> cameraTargetGroup;
};

}  // namespace cubeshot
