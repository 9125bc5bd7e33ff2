#pragma once

#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

/// One pose of an animated object, relative to the pose it had when its animator woke: the
/// position is added, the Euler angles (degrees) turn after the rest rotation, the scale
/// multiplies. A key with the defaults is the rest pose.
struct AnimationKey {
    /// Seconds from the start of the clip.
    float time = 0.0f;
    Vector3 position{0.0f};
    Vector3 eulerAngles{0.0f};
    Vector3 scale{1.0f};

    void Fields(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("position", position);
        v.Field("eulerAngles", eulerAngles);
        v.Field("scale", scale);
    }
};

/// A named call at a time of a clip; the animator raises its `EventCalled` with the name.
struct AnimationEventKey {
    float time = 0.0f;
    std::string name;

    void Fields(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("name", name);
    }
};

/// A short clip: keyframes of one object's local placement, played once and interpolated
/// linearly, and named events at clip times. Its length is the last key's or event's time.
/// Keys and events are expected in time order (content is sorted when it is read).
class AnimationClip : public Asset {
public:
    std::vector<AnimationKey> keys;
    std::vector<AnimationEventKey> events;

    float Length() const;
    /// The pose at `time` (clamped to the clip); the rest pose for a clip without keys.
    AnimationKey Sample(float time) const;

    void Fields(FieldVisitor& v) {
        v.Field("keys", keys);
        v.Field("events", events);
    }
    void OnAfterDeserialize();
};

}  // namespace engine
