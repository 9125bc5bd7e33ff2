#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/AnimationClip.h"

namespace engine {

/// A trigger name and the clip it plays.
struct AnimatorTrigger {
    std::string name;
    std::shared_ptr<AnimationClip> clip;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("clip", clip);
    }
};

/// Plays short clips on its own object when named triggers are set.
///
/// `SetTrigger(name)` starts the trigger's clip from its beginning (a clip still playing is
/// cut off and restarted). Every frame the clip advances by the scaled frame time, poses the
/// object relative to its rest pose (the local placement when the animator woke), and raises
/// `EventCalled` with the name of each event whose time it passed (an event at time 0 is raised
/// within `SetTrigger`). At the end of a clip the object keeps the last key's pose. Deactivation
/// stops the clip and puts the object back at its rest pose. Main thread only.
class Animator final : public ComponentOf<Animator> {
public:
    Animator() = default;
    /// A copy has the triggers and plays nothing; its listeners are not copied.
    Animator(const Animator& other) : ComponentOf<Animator>(other), triggers(other.triggers) {}

    std::vector<AnimatorTrigger> triggers;

    /// False, with a warning, for a name that no trigger has.
    bool SetTrigger(const std::string& name);
    bool IsPlaying() const { return playing_ != nullptr; }
    /// Seconds into the clip now playing.
    float time() const { return time_; }

    /// Raised with an event's name when the playing clip passes its time.
    Event<std::string> EventCalled;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void Fields(FieldVisitor& v) { v.Field("triggers", triggers); }

private:
    void Pose(const AnimationKey& key);
    /// Raises the events with times in (from, to]; with `includeFrom`, [from, to].
    void RaiseEvents(float from, float to, bool includeFrom);

    std::shared_ptr<AnimationClip> playing_;
    float time_ = 0.0f;
    Vector3 restPosition_{0.0f};
    Quaternion restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 restScale_{1.0f};
};

}  // namespace engine
