#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

/// One member of a target group: a scene anchor, its share of the group's centre and the
/// radius around it that must stay in frame (world units).
struct CameraTargetMember {
    Ref<Transform> target;
    float weight = 1.0f;
    float radius = 1.0f;

    void Fields(FieldVisitor& v) {
        v.Field("target", target);
        v.Field("weight", weight);
        v.Field("radius", radius);
    }
};

/// What a camera rig keeps in frame: members whose anchors are alive and whose weight is above
/// 0 count; the group is the sphere around their weighted centre that holds every member's own
/// sphere. Members may be edited at any time (the weapon's focus radius sets member 0's).
class CameraTargetGroup final : public ComponentOf<CameraTargetGroup> {
public:
    std::vector<CameraTargetMember> members;

    /// False when no member counts; otherwise the weighted centre and the enclosing radius.
    bool Bounds(Vector3& centre, float& radius) const;

    void RemapReferences(const CloneMap& map) override;
    void Fields(FieldVisitor& v) { v.Field("members", members); }
};

}  // namespace engine
