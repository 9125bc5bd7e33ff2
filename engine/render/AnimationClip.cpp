/*
 * Turns a clip's keys into a pose at a given time. Length and Sample rely on the order that
 * OnAfterDeserialize sets up, so a clip filled in code must be given in time order.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::Length() const {
    float length = 0.0f;
    if (!keys.empty()) length = keys.back().time;
    if (!events.empty()) length = std::max(length, events.back().time);
    return length;
}

AnimationKey AnimationClip::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // The returns above leave a time strictly between the first and last key, so `next` has a key
    // before it. With keys at 1 and 3, time 1.5 gives f = 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& key) { return t < key.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    AnimationKey pose;
    pose.time = time;
    pose.position = glm::mix(a.position, b.position, f);
    // Angles mix per component, not the shortest way round: halfway from 350 to 10 is 180.
    pose.eulerAngles = glm::mix(a.eulerAngles, b.eulerAngles, f);
    pose.scale = glm::mix(a.scale, b.scale, f);
    return pose;
}

void AnimationClip::OnAfterDeserialize() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
}

}  // namespace engine
