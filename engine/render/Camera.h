#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A perspective camera looking along its object's forward (+Z). Screen points are pixels with
/// the origin at the bottom-left of the `Screen`; depth is the distance along the camera's
/// forward from the camera.
///
/// The main camera is the first active, enabled camera flagged `main` (or, when none is, the
/// first active, enabled camera at all).
class Camera final : public ComponentOf<Camera> {
public:
    /// Vertical field of view in degrees, (0, 180).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);
    bool isMain() const { return main_; }
    void SetMain(bool main) { main_ = main; }

    /// The background: `backgroundColor` at the top and `backgroundBottomColor` at the bottom
    /// (the same colour twice for a plain background).
    const Color& backgroundColor() const { return backgroundTop_; }
    const Color& backgroundBottomColor() const { return backgroundBottom_; }
    void SetBackground(const Color& top, const Color& bottom) {
        backgroundTop_ = top;
        backgroundBottom_ = bottom;
    }

    /// Pixel size of what the camera draws into: the world's `Screen`.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// Left-handed view and projection: clip-space z runs from -1 at the near plane to 1 at the
    /// far plane, as OpenGL expects.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    /// The world point at `screen.z` along the forward under the pixel (screen.x, screen.y).
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// Pixel x, y of `world` and its depth along the forward (negative behind the camera).
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    /// The main camera of the world, or null.
    static Camera* Main(World& world);

    /// Enter and leave the world's `RenderList`.
    void OnEnable() override;
    void OnDisable() override;

    void Fields(FieldVisitor& v) {
        v.Field("fieldOfView", fieldOfView_);
        v.Field("nearClipPlane", near_);
        v.Field("farClipPlane", far_);
        v.Field("main", main_);
        v.Field("backgroundColor", backgroundTop_);
        v.Field("backgroundBottomColor", backgroundBottom_);
    }
    void OnAfterDeserialize();

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool main_ = false;
    Color backgroundTop_{0.55f, 0.75f, 0.95f, 1.0f};
    Color backgroundBottom_{0.85f, 0.92f, 1.0f, 1.0f};
};

}  // namespace engine
