/*
 * Builds a two-step looping scale sequence around the size the object has when it starts.
 */
#include "ui/PulseAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace cubeshot {

void PulseAnimation::Start() {
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    engine::Transform& transform = GetTransform();
    // Both steps are computed from this one reading: with the default scale of 1.08, a rest size
    // of 2 swings between 2 and 2.16.
    const engine::Vector3 rest = transform.localScale();
    pulse_ = tweens.NewSequence();
    pulse_.Append(tweens.Scale(transform, rest * scale, seconds).SetEase(engine::Ease::InOutSine));
    pulse_.Append(tweens.Scale(transform, rest, seconds).SetEase(engine::Ease::InOutSine));
    pulse_.SetLoops(-1, engine::LoopType::Restart);
    pulse_.SetLink(GetSceneObject());
}

}  // namespace cubeshot
