#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

// Tweens of UI targets. Each is tied to its target's object: it ends, without completing, when
// the object is destroyed, and does nothing once the target component is gone. Scale, rotation
// and local jumps (confetti) of UI elements are the transform tweens of `TweenSystem`
// (`Scale`, `LocalRotate`, `JumpLocal`): a rectangle follows its transform.

/// Moves the anchored position to `position` (canvas units).
Tween TweenAnchorPos(TweenSystem& tweens, RectTransform& target, const Vector2& position, float duration);
/// Changes the size delta to `sizeDelta` (with fixed anchors: the size).
Tween TweenSizeDelta(TweenSystem& tweens, RectTransform& target, const Vector2& sizeDelta, float duration);
/// Tweens an image's or label's colour, alpha included.
Tween TweenColor(TweenSystem& tweens, Graphic& target, const Color& color, float duration);
/// Tweens only the alpha of an image's or label's colour.
Tween TweenFade(TweenSystem& tweens, Graphic& target, float alpha, float duration);
/// Tweens a group's alpha: the whole subtree fades.
Tween TweenFade(TweenSystem& tweens, CanvasGroup& target, float alpha, float duration);

}  // namespace engine
