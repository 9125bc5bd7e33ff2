/*
 * Reduces the group's members to a weighted centre and an enclosing radius. It takes two passes
 * because the radius can't be measured before the centre is known, and both must skip the same
 * members.
 */
#include "engine/render/CameraTargetGroup.h"

#include <algorithm>

namespace engine {

bool CameraTargetGroup::Bounds(Vector3& centre, float& radius) const {
    Vector3 sum{0.0f};
    float weights = 0.0f;
    for (const CameraTargetMember& member : members) {
        const Transform* target = member.target.Get();
        if (target == nullptr || !(member.weight > 0.0f)) continue;
        sum += target->position() * member.weight;
        weights += member.weight;
    }
    if (weights <= 0.0f) return false;
    centre = sum / weights;
    radius = 0.0f;
    for (const CameraTargetMember& member : members) {
        const Transform* target = member.target.Get();
        if (target == nullptr || !(member.weight > 0.0f)) continue;
        // A member 3 units from the centre with radius 1 needs 4; a negative radius counts as 0.
        radius = std::max(radius, glm::length(target->position() - centre) + std::max(member.radius, 0.0f));
    }
    return true;
}

void CameraTargetGroup::RemapReferences(const CloneMap& map) {
    RemapFieldReferences(*this, map);
}

}  // namespace engine
