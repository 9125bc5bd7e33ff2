/*
 * Works out UI rectangles from anchors, pivot and size delta, writes each pivot's place into the
 * Transform, and maps rectangles to screen pixels. Rectangles are computed on demand by climbing
 * the parents until a root canvas supplies a size. Each write remembers the place and the anchor
 * point used, so a later direct move of the Transform can be told apart and folded into the
 * anchored position.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include "engine/core/SceneObject.h"

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    // The first `Apply` adopts any direct move, the second places the element by its new anchor.
    // The anchored position is kept, so the element shifts: in a parent spanning x -100 to 100,
    // lowering the minimum from 0.5 to 0 with maximum and pivot at 0.5 moves the anchor point from
    // 0 to -50.
    Apply();
    anchorMin_ = anchor;
    Apply();
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    Apply();
    anchorMax_ = anchor;
    Apply();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Apply();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(const Vector2& pivot) {
    Apply();
    pivot_ = pivot;
    Apply();
}

Vector2 RectTransform::anchoredPosition() const {
    if (MovedDirectly()) {
        // Measured from the anchor point of the last write, not the present one, so a parent
        // resized since then does not count as a move. With that anchor at x 10, a tween to local
        // x 40 reads as 30.
        const Vector3& local = GetTransform().localPosition();
        return Vector2(local.x, local.y) - appliedAnchor_;
    }
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    anchoredPosition_ = position;
    applied_ = false;  // the new value wins over any direct move of the transform
    Apply();
}

void RectTransform::SetSizeDelta(const Vector2& sizeDelta) {
    Apply();
    sizeDelta_ = sizeDelta;
    Apply();
}

void RectTransform::SetSize(const Vector2& size) {
    const Vector4 parent = ParentRect();
    // The inverse of `RectIn`: for width 300 in a parent 400 wide with anchors 0 to 1, the delta
    // is -100.
    SetSizeDelta(size - Vector2(parent.z, parent.w) * (anchorMax_ - anchorMin_));
}

Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    // The walk goes on past a found canvas, so the outermost one wins.
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->parent())
        if (auto* found = t->GetSceneObject().GetComponent<Canvas>()) root = found;
    return root;
}

Vector2 RectTransform::size() const {
    const Vector4 r = rect();
    return {r.z, r.w};
}

Vector4 RectTransform::rect() const {
    // A root canvas takes its size from the Canvas and ignores anchors and size delta; this also
    // ends the climb through `ParentRect`.
    if (auto* own = GetSceneObject().GetComponent<Canvas>(); own != nullptr && own->isRootCanvas()) {
        const Vector2 s = own->size();
        return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
    }
    return RectIn(ParentRect());
}

Vector4 RectTransform::RectIn(const Vector4& parentRect) const {
    const Vector2 s = Vector2(parentRect.z, parentRect.w) * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector4 RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().parent();
    if (parent == nullptr) return Vector4{0.0f};
    const auto* rect = parent->GetSceneObject().GetComponent<RectTransform>();
    return rect != nullptr ? rect->rect() : Vector4{0.0f};
}

Vector2 RectTransform::AnchorPointIn(const Vector4& parentRect) const {
    const Vector2 origin(parentRect.x, parentRect.y);
    const Vector2 span(parentRect.z, parentRect.w);
    const Vector2 low = origin + anchorMin_ * span;
    const Vector2 high = origin + anchorMax_ * span;
    // With a parent from x -100 to 100 and anchors 0.25 and 0.75, low is -50 and high is 50; pivot
    // 0.5 gives 0, pivot 0 gives -50.
    return low + (high - low) * pivot_;
}

bool RectTransform::MovedDirectly() const {
    if (!applied_) return false;
    const Vector3& local = GetTransform().localPosition();
    // The exact comparison relies on `WriteLocal` recording the same floats it wrote. Changes of z
    // do not count.
    return Vector2(local.x, local.y) != appliedLocal_;
}

void RectTransform::Apply() {
    auto* own = GetSceneObject().GetComponent<Canvas>();
    if (own != nullptr && own->isRootCanvas()) {
        ApplyAsRootCanvas(*own);
    } else {
        ApplyInParent(ParentRect());
    }
}

Vector4 RectTransform::ApplyInParent(const Vector4& parentRect) {
    // Must come before `appliedAnchor_` is replaced, since `anchoredPosition()` subtracts the old
    // anchor point.
    if (MovedDirectly()) anchoredPosition_ = anchoredPosition();
    appliedAnchor_ = AnchorPointIn(parentRect);
    WriteLocal(appliedAnchor_ + anchoredPosition_);
    return RectIn(parentRect);
}

Vector4 RectTransform::ApplyAsRootCanvas(const Canvas& canvas) {
    // An overlay canvas is the screen itself: its pivot sits at its place on the screen and one
    // unit is scaleFactor pixels, so positions below it read as screen pixels.
    const float scale = canvas.scaleFactor();
    const Vector2 s = canvas.size();
    // A 960 by 540 canvas at scale 2 with pivot 0.5 is placed at (960, 540), the middle of 1920 by
    // 1080 pixels.
    const Vector2 place = pivot_ * s * scale;
    Transform& transform = GetTransform();
    if (transform.localScale() != Vector3(scale, scale, 1.0f)) transform.SetLocalScale({scale, scale, 1.0f});
    appliedAnchor_ = place;
    // A root canvas has no offset of its own, so a direct move of its transform is overwritten,
    // not adopted.
    anchoredPosition_ = Vector2{0.0f};
    WriteLocal(place);
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::WriteLocal(const Vector2& place) {
    Transform& transform = GetTransform();
    Vector3 local = transform.localPosition();
    local.x = place.x;
    local.y = place.y;
    if (local != transform.localPosition()) transform.SetLocalPosition(local);
    // Recorded even when the transform already stood here, so that later moves are measured from
    // this place.
    appliedLocal_ = place;
    applied_ = true;
}

Matrix4 RectTransform::localToScreenMatrix() const {
    const Transform& transform = GetTransform();
    Canvas* root = canvas();
    if (root == nullptr) return Matrix4{1.0f};
    const auto* rootRect = root->GetSceneObject().GetComponent<RectTransform>();
    const Vector2 pivot = rootRect != nullptr ? rootRect->pivot() : Vector2{0.5f};
    const float scale = root->scaleFactor();
    const Vector2 place = pivot * root->size() * scale;
    // The canvas's screen placement, whatever the transforms above the canvas do.
    Matrix4 canvasToScreen = glm::translate(Matrix4{1.0f}, Vector3(place, 0.0f));
    canvasToScreen = glm::scale(canvasToScreen, Vector3(scale, scale, 1.0f));
    // Going from world back into the canvas cancels the transforms above it, which the screen
    // placement then replaces.
    const Matrix4 worldToCanvas = root->GetTransform().worldToLocalMatrix();
    return canvasToScreen * worldToCanvas * transform.localToWorldMatrix();
}

Vector2 RectTransform::screenPosition() const {
    const Vector4 p = localToScreenMatrix() * Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    return {p.x, p.y};
}

void RectTransform::SetScreenPosition(const Vector2& pixels) {
    if (canvas() == nullptr) return;
    // The pivot's local place is the transform's local position: find the one that maps to
    // `pixels` through the parent's screen mapping, and move by the difference.
    const Vector2 now = screenPosition();
    const Transform* parent = GetTransform().parent();
    Matrix4 parentToScreen{1.0f};
    if (parent != nullptr) {
        if (const auto* parentRect = parent->GetSceneObject().GetComponent<RectTransform>()) {
            parentToScreen = parentRect->localToScreenMatrix();
        } else {
            // Without a RectTransform to ask, the parent's mapping is the element's own with its
            // step up to the world undone and the parent's put in.
            parentToScreen = localToScreenMatrix() * glm::inverse(GetTransform().localToWorldMatrix()) *
                             parent->localToWorldMatrix();
        }
    }
    const Matrix4 screenToParent = glm::inverse(parentToScreen);
    const Vector4 target = screenToParent * Vector4(pixels, 0.0f, 1.0f);
    const Vector4 current = screenToParent * Vector4(now, 0.0f, 1.0f);
    // Only the difference counts: at a canvas scale of 2 with no other scaling, 40 pixels become
    // 20 units.
    const Vector2 move(target.x - current.x, target.y - current.y);
    // Inverting a flattened matrix can give infinities or NaN, which must not reach the stored
    // position.
    if (!std::isfinite(move.x) || !std::isfinite(move.y)) return;
    // Read through the getter, so a direct move not yet adopted is included, as it already is in
    // `now`.
    SetAnchoredPosition(anchoredPosition() + move);
}

void RectTransform::GetScreenCorners(Vector2 (&corners)[4]) const {
    const Matrix4 m = localToScreenMatrix();
    const Vector4 r = rect();
    const Vector2 local[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
    for (int i = 0; i < 4; ++i) {
        const Vector4 p = m * Vector4(local[i], 0.0f, 1.0f);
        corners[i] = {p.x, p.y};
    }
}

Vector4 RectTransform::screenRect() const {
    Vector2 corners[4];
    GetScreenCorners(corners);
    // Starting from reversed extremes lets the first corner set both bounds. All four corners are
    // needed, since a turned or mirrored element may have any of them outermost.
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high(std::numeric_limits<float>::lowest());
    for (const Vector2& c : corners) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void FitToSafeArea(RectTransform& rect, const Screen& screen) {
    const float width = static_cast<float>(screen.width());
    const float height = static_cast<float>(screen.height());
    Vector2 min{0.0f};
    Vector2 max{1.0f};
    if (width > 0.0f && height > 0.0f) {
        // On a 1000 by 2000 screen, a safe area at (0, 100) of 1000 by 1800 gives anchors (0,
        // 0.05) and (1, 0.95). The fit holds only if the parent covers the whole screen.
        const Vector4 safe = screen.safeArea();
        min = {safe.x / width, safe.y / height};
        max = {(safe.x + safe.z) / width, (safe.y + safe.w) / height};
    }
    rect.SetAnchors(min, max);
    rect.SetSizeDelta(Vector2{0.0f});
    rect.SetAnchoredPosition(Vector2{0.0f});
}

}  // namespace engine
