#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraTargetGroup.h"

namespace engine {

/// Moves its camera so that a target group stays in frame, keeping the camera's rotation.
///
/// The goal is the point behind the group's centre, along the camera's forward, from which the
/// group's sphere (its radius times `framingPadding`) fits the narrower of the two fields of
/// view. Each late update the camera moves towards the goal with exponential smoothing: after
/// `damping` seconds it has covered about 63 % of the way (0 snaps). Needs a `Camera` on its
/// object; without one, or without a counting member, it stays where it is.
class CameraRig final : public ComponentOf<CameraRig> {
public:
    Ref<CameraTargetGroup> targetGroup;
    /// Seconds; 0 or less snaps to the goal.
    float damping = 0.3f;
    /// Room around the group's sphere, as a factor of its radius (at least 1 is sensible).
    float framingPadding = 1.1f;
    /// The camera never comes closer to the centre than this (world units).
    float minimumDistance = 1.0f;

    /// Where the camera wants to be now; false when it has nothing to frame.
    bool Goal(Vector3& goal) const;
    /// Jumps to the goal (a level start, a restart).
    void Snap();

    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

    void Fields(FieldVisitor& v) {
        v.Field("targetGroup", targetGroup);
        v.Field("damping", damping);
        v.Field("framingPadding", framingPadding);
        v.Field("minimumDistance", minimumDistance);
    }
};

}  // namespace engine
