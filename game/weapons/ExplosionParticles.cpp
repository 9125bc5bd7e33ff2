#include "game/weapons/ExplosionParticles.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/ObjectPooler.h"

namespace cubeshot {

void ExplosionParticles::TakeParticles() {
    if (auto* system = GetSceneObject().GetComponent<engine::ParticleSystem>()) {
        particles = engine::Ref<engine::ParticleSystem>(system);
        totalPlayingTime = system->duration();
    }
}

// A copy taken from the pool plays before its first frame; an effect that was not authored
// with its particles must have them by then.
void ExplosionParticles::Awake() {
    if (!particles) TakeParticles();
}

void ExplosionParticles::Start() {
    TakeParticles();
}

void ExplosionParticles::RemapReferences(const engine::CloneMap& map) {
    particles = engine::Ref<engine::ParticleSystem>(map.Remap(particles.Get()));
}

void ExplosionParticles::Play() {
    if (auto* system = particles.Get()) system->Play();
    engine::Ref<ExplosionParticles> self(this);
    Invoke(
        [self] {
            if (ExplosionParticles* effect = self.Get()) effect->SelfSendToPool();
        },
        totalPlayingTime);
}

void ExplosionParticles::SelfSendToPool() {
    ObjectPooler::Instance(GetWorld()).TrySendToPool(&GetSceneObject());
}

}  // namespace cubeshot
