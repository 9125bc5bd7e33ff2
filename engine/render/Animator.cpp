/*
 * Runs one clip at a time over the placement saved in Awake. SetTrigger poses the object and
 * raises the events at time 0; Update then moves the time on, poses, and raises what was passed.
 * Listeners run inside both and may start another clip, so both hold their own pointer to the clip
 * and clear `playing_` only if it still matches.
 */
#include "engine/render/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

void Animator::Awake() {
    const Transform& transform = GetTransform();
    restPosition_ = transform.localPosition();
    restRotation_ = transform.localRotation();
    restScale_ = transform.localScale();
}

bool Animator::SetTrigger(const std::string& name) {
    for (const AnimatorTrigger& trigger : triggers) {
        if (trigger.name != name) continue;
        if (!trigger.clip) return false;
        playing_ = trigger.clip;
        time_ = 0.0f;
        Pose(playing_->Sample(0.0f));
        const auto clip = playing_;  // a listener may set another trigger
        RaiseEvents(0.0f, 0.0f, true);
        if (playing_ == clip && clip->Length() <= 0.0f) playing_.reset();
        return true;
    }
    Log::Warning("Animator has no trigger " + name, this);
    return false;
}

void Animator::Update() {
    if (!playing_) return;
    const auto clip = playing_;
    const float from = time_;
    time_ += GetWorld().GetTime().deltaTime();
    const float length = clip->Length();
    Pose(clip->Sample(time_));
    RaiseEvents(from, time_, false);
    if (playing_ == clip && time_ >= length) playing_.reset();
}

void Animator::OnDisable() {
    if (!playing_) return;
    playing_.reset();
    Pose({});
}

void Animator::Pose(const AnimationKey& key) {
    Transform& transform = GetTransform();
    transform.SetLocalPosition(restPosition_ + key.position);
    // The key's turn is on the right, so it is about the object's rested axes, while the position
    // offset stays in the parent's axes.
    transform.SetLocalRotation(restRotation_ * EulerToQuaternion(key.eulerAngles));
    transform.SetLocalScale(restScale_ * key.scale);
}

void Animator::RaiseEvents(float from, float to, bool includeFrom) {
    const auto clip = playing_;
    for (const AnimationEventKey& event : clip->events) {
        // Leaving out `from` stops a second raise at a frame boundary: with steps 0.1 to 0.2 and
        // 0.2 to 0.3, an event at 0.2 belongs to the first.
        const bool after = includeFrom ? event.time >= from : event.time > from;
        if (after && event.time <= to) EventCalled.Raise(event.name);
    }
}

}  // namespace engine
