/*
 * Builds tweens for positions, sizes, colours and alphas of UI components. Each public function
 * supplies a small getter and setter for one value, and `TweenOf` wraps them in a handle to the
 * target, creates the tween and links it to the target's scene object. The returned tween is the
 * caller's to adjust further.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

/// A tween of one value of a component, read and written through a handle so that it never
/// touches a destroyed target.
template <class T, class V, class Get, class Set>
Tween TweenOf(TweenSystem& tweens, T& target, const V& end, float duration, Get get, Set set) {
    const Ref<T> ref(&target);
    Tween tween = tweens.To(
        [ref, get, last = get(target)]() mutable {
            if (T* t = ref.Get()) last = get(*t);
            return last;
        },
        [ref, set](const V& value) {
            if (T* t = ref.Get()) set(*t, value);
        },
        end, duration);
    tween.SetLink(target.GetSceneObject());
    return tween;
}

}  // namespace

Tween TweenAnchorPos(TweenSystem& tweens, RectTransform& target, const Vector2& position, float duration) {
    return TweenOf(
        tweens, target, position, duration, [](RectTransform& t) { return t.anchoredPosition(); },
        [](RectTransform& t, const Vector2& v) { t.SetAnchoredPosition(v); });
}

Tween TweenSizeDelta(TweenSystem& tweens, RectTransform& target, const Vector2& sizeDelta, float duration) {
    return TweenOf(
        tweens, target, sizeDelta, duration, [](RectTransform& t) { return t.sizeDelta(); },
        [](RectTransform& t, const Vector2& v) { t.SetSizeDelta(v); });
}

Tween TweenColor(TweenSystem& tweens, Graphic& target, const Color& color, float duration) {
    // The colour travels as a Vector4 and is turned back into a Color on each write. Alpha is part
    // of it, so a fade running on the same graphic would write the same channel.
    return TweenOf(
        tweens, target, Vector4(color.r, color.g, color.b, color.a), duration,
        [](Graphic& g) { return Vector4(g.color.r, g.color.g, g.color.b, g.color.a); },
        [](Graphic& g, const Vector4& v) { g.color = Color(v.x, v.y, v.z, v.w); });
}

Tween TweenFade(TweenSystem& tweens, Graphic& target, float alpha, float duration) {
    // Touches alpha only, so changes made to red, green and blue during the fade are kept.
    return TweenOf(
        tweens, target, alpha, duration, [](Graphic& g) { return g.color.a; },
        [](Graphic& g, float a) { g.color.a = a; });
}

Tween TweenFade(TweenSystem& tweens, CanvasGroup& target, float alpha, float duration) {
    return TweenOf(
        tweens, target, alpha, duration, [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float a) { g.alpha = a; });
}

}  // namespace engine
