#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace cubeshot {

/// A pooled flash over a hit cube: its own copy of a material fades in, holds and fades out
/// while the flash follows the cube, and then it goes back to the pool.
class SignalBox final : public engine::ComponentOf<SignalBox> {
public:
    /// Flashes over `targetTransform`; does nothing while the box is switched off.
    void Play(engine::Transform& targetTransform);
    void SelfSendToPool();

    bool IsSignalling() const { return signallingSequence.IsActive(); }
    const std::shared_ptr<engine::Material>& CurrentMaterial() const { return currentMaterial; }

    /// Configuration, for flashes built in code; takes effect for copies made afterwards.
    void Configure(std::shared_ptr<engine::Material> material, float opacity, float fadeSeconds,
                   float idleSeconds) {
        materialReference = std::move(material);
        maxOpacity = opacity;
        fadeTime = fadeSeconds;
        idleTime = idleSeconds;
    }

    void Awake() override;
    void OnDisable() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("isActive", isActive);
        v.Field("materialReference", materialReference);
        v.Field("maxOpacity", maxOpacity);
        v.Field("fadeTime", fadeTime);
        v.Field("idleTime", idleTime);
    }

private:
    bool isActive = true;
    std::shared_ptr<engine::Material> materialReference;
    /// Alpha at the peak of the flash.
    float maxOpacity = 1.0f;
    /// Seconds of each fade, in and out.
    float fadeTime = 0.0f;
    /// Seconds at full opacity between the fades.
    float idleTime = 0.0f;
    std::shared_ptr<engine::Material> currentMaterial;
    engine::Sequence signallingSequence;
};

}  // namespace cubeshot
