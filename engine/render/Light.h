#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The scene's sun: a directional light shining along its object's forward (+Z), with an
/// ambient term that lights what the sun does not reach (a sky colour from above, a ground
/// colour from below, blended by the surface's facing). The renderer uses the first active,
/// enabled light; without one it uses the defaults below from a light pointing down and away.
class Light final : public ComponentOf<Light> {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    /// Multiplies `color`; 0 or more.
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity);
    const Color& ambientSkyColor() const { return ambientSky_; }
    const Color& ambientGroundColor() const { return ambientGround_; }
    void SetAmbient(const Color& sky, const Color& ground) {
        ambientSky_ = sky;
        ambientGround_ = ground;
    }

    /// The world direction the light travels in (unit length).
    Vector3 direction() const;

    /// The first active, enabled light of the world, or null.
    static Light* Main(World& world);

    /// Enter and leave the world's `RenderList`.
    void OnEnable() override;
    void OnDisable() override;

    void Fields(FieldVisitor& v) {
        v.Field("color", color_);
        v.Field("intensity", intensity_);
        v.Field("ambientSkyColor", ambientSky_);
        v.Field("ambientGroundColor", ambientGround_);
    }
    void OnAfterDeserialize() { SetIntensity(intensity_); }

private:
    Color color_{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity_ = 0.75f;
    Color ambientSky_{0.52f, 0.54f, 0.60f, 1.0f};
    Color ambientGround_{0.38f, 0.36f, 0.36f, 1.0f};
};

}  // namespace engine
