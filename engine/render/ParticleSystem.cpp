/*
 * Runs the playback clock of a particle effect and keeps the effect in the world's `RenderList`
 * while it is enabled. Starting and stopping only set `playing_` and `time_`; `Update` then
 * advances the clock by the frame's delta time and wraps or ends it at `duration_`.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderList.h"

namespace engine {

// Leaves `playing_`, `time_` and `playCount_` at their defaults, so a copy starts out idle. A new
// setting must be added to this list by hand, or copies lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentOf<ParticleSystem>(other),
      startColor(other.startColor),
      startSize(other.startSize),
      startSpeed(other.startSpeed),
      startLifetime(other.startLifetime),
      burstCount(other.burstCount),
      shapeAngle(other.shapeAngle),
      gravityModifier(other.gravityModifier),
      duration_(other.duration_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_) {}

void ParticleSystem::SetDuration(float seconds) {
    if (seconds > 0.0f && std::isfinite(seconds)) duration_ = seconds;
}

void ParticleSystem::PlaySelf() {
    playing_ = true;
    time_ = 0.0f;
    ++playCount_;
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true))
        system->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren) {
        playing_ = false;
        return;
    }
    for (ParticleSystem* system : GetSceneObject().GetComponentsInChildren<ParticleSystem>(true))
        system->playing_ = false;
}

void ParticleSystem::OnEnable() {
    RenderList::Of(GetWorld()).particles().Add(*this);
    if (playOnAwake_) PlaySelf();
}

void ParticleSystem::OnDisable() {
    RenderList::Of(GetWorld()).particles().Remove(*this);
    playing_ = false;
    time_ = 0.0f;
}

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += GetWorld().GetTime().deltaTime();
    if (time_ < duration_) return;
    if (loop_) {
        // Carries the overshoot into the next round: with a duration of 1 second, a time of 1.25
        // becomes 0.25. `playCount_` does not rise here.
        time_ = std::fmod(time_, duration_);
    } else {
        playing_ = false;
        time_ = duration_;
    }
}

}  // namespace engine
