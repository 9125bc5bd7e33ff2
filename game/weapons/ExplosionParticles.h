#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace cubeshot {

/// A pooled explosion: plays its particles and goes back to the pool when they are done.
class ExplosionParticles final : public engine::ComponentOf<ExplosionParticles> {
public:
    void Play();
    void SelfSendToPool();

    float TotalPlayingTime() const { return totalPlayingTime; }

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("totalPlayingTime", totalPlayingTime);
        v.Field("particles", particles);
    }

private:
    void TakeParticles();

    /// Seconds: the duration of the main particle system.
    float totalPlayingTime = 0.0f;
    engine::Ref<engine::ParticleSystem> particles;
};

}  // namespace cubeshot
