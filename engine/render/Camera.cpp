/*
 * Maps between world space and screen pixels, and builds the matrices for drawing. The point
 * conversions work straight from the field of view, aspect and transform, not through the
 * matrices, so a change to the projection has to be made in both. Pixel sizes come from the
 * world's Screen, or its defaults when the camera is in no world.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderList.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

constexpr float kMinFieldOfView = 1.0f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinNear = 0.001f;

}  // namespace

void Camera::SetFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

// Near is settled first because far is measured against it: (0, 0) becomes 0.001 and 0.001001,
// which keeps the depth range from being empty.
void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    near_ = std::max(nearPlane, kMinNear);
    far_ = std::max(farPlane, near_ * 1.001f);
}

// Fields hands out the members directly, so loaded values get their limits here.
void Camera::OnAfterDeserialize() {
    SetFieldOfView(fieldOfView_);
    SetClipPlanes(near_, far_);
}

int Camera::pixelWidth() const {
    return HasWorld() ? Screen::Of(GetWorld()).width() : Screen::kDefaultWidth;
}

int Camera::pixelHeight() const {
    return HasWorld() ? Screen::Of(GetWorld()).height() : Screen::kDefaultHeight;
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // The object's scale is left out, so it does not distort the view.
    const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float w = static_cast<float>(std::max(pixelWidth(), 1));
    const float h = static_cast<float>(std::max(pixelHeight(), 1));
    const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
    const float ndcX = 2.0f * screen.x / w - 1.0f;
    const float ndcY = 2.0f * screen.y / h - 1.0f;
    // At 60 degrees on 540 × 960, pixel (540, 480) at depth 10 has ndc (1, 0) and lands 10 * 0.577
    // * 0.5625 = 3.25 to the right.
    const Vector3 local{ndcX * screen.z * halfHeight * aspect(), ndcY * screen.z * halfHeight, screen.z};
    const Transform& t = GetTransform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Transform& t = GetTransform();
    const Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // A point in the camera's own plane has no projection; report the screen's centre.
    if (std::abs(local.z) < 1e-6f) return {w * 0.5f, h * 0.5f, local.z};
    // Behind the camera local.z is negative, so x and y come out mirrored; callers need the
    // returned depth to tell.
    const float ndcX = local.x / (local.z * halfHeight * aspect());
    const float ndcY = local.y / (local.z * halfHeight);
    return {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, local.z};
}

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (!camera->Enabled()) continue;
        if (camera->isMain()) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

void Camera::OnEnable() {
    RenderList::Of(GetWorld()).cameras().Add(*this);
}

void Camera::OnDisable() {
    RenderList::Of(GetWorld()).cameras().Remove(*this);
}

}  // namespace engine
