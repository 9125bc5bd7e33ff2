/*
 * Places a camera behind a target group, at the distance from which the group's sphere fits the
 * view. `Goal` works out that point from `CameraTargetGroup::Bounds` and the camera's lens;
 * `LateUpdate` eases towards it and `Snap` jumps to it. Both leave the position alone when `Goal`
 * fails.
 */
#include "engine/render/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

bool CameraRig::Goal(Vector3& goal) const {
    const CameraTargetGroup* group = targetGroup.Get();
    const Camera* camera = GetSceneObject().GetComponent<Camera>();
    Vector3 centre{0.0f};
    float radius = 0.0f;
    if (group == nullptr || camera == nullptr || !group->Bounds(centre, radius)) return false;
    const float halfVertical = glm::radians(camera->fieldOfView()) * 0.5f;
    const float halfHorizontal = std::atan(std::tan(halfVertical) * camera->aspect());
    const float half = std::min(halfVertical, halfHorizontal);
    // Sine rather than tangent, because the view's edge planes have to touch the sphere: radius 2,
    // padding 1.1 and a half angle of 30 degrees give 2.2 / 0.5 = 4.4.
    const float distance = std::max(minimumDistance, radius * framingPadding / std::sin(half));
    goal = centre - GetTransform().forward() * distance;
    return true;
}

void CameraRig::Snap() {
    Vector3 goal;
    if (Goal(goal)) GetTransform().SetPosition(goal);
}

void CameraRig::LateUpdate() {
    Vector3 goal;
    if (!Goal(goal)) return;
    Transform& transform = GetTransform();
    const float dt = GetWorld().GetTime().deltaTime();
    const float f = damping > 0.0f ? 1.0f - std::exp(-dt / damping) : 1.0f;
    transform.SetPosition(glm::mix(transform.position(), goal, f));
}

void CameraRig::RemapReferences(const CloneMap& map) {
    RemapFieldReferences(*this, map);
}

}  // namespace engine
