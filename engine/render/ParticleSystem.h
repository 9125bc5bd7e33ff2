#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

/// A particle effect's playback: it plays for `duration` seconds of game time (round and
/// round when it loops), starts by itself when its object becomes active if `playOnAwake`,
/// and stops when its object is deactivated. Drawing belongs to the renderer.
///
/// The look is one burst of `burstCount` particles at the start of each round, thrown from the
/// object's position within `shapeAngle` degrees of its forward (180: every way) at
/// `startSpeed`, pulled down by `gravityModifier` × 9.81, shrinking and fading out over about
/// `startLifetime` seconds. Particles are a pure function of the round's time and their index,
/// so a renderer draws them without keeping state.
class ParticleSystem final : public ComponentOf<ParticleSystem> {
public:
    ParticleSystem() = default;
    /// A copy keeps the settings and is not playing.
    ParticleSystem(const ParticleSystem& other);

    float duration() const { return duration_; }
    /// Values of 0 or less (and NaN) are ignored.
    void SetDuration(float seconds);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// Plays from the start (also when already playing), with the effects beneath it.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool IsPlaying() const { return playing_; }
    /// Seconds into the current round.
    float time() const { return time_; }
    /// How many times playback was started; for tests and statistics.
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The burst's look (see the class comment); content may set any of them.
    Color startColor{1.0f, 0.85f, 0.4f, 1.0f};
    float startSize = 0.3f;
    float startSpeed = 4.0f;
    float startLifetime = 0.5f;
    int burstCount = 16;
    float shapeAngle = 180.0f;
    float gravityModifier = 0.0f;

    void Fields(FieldVisitor& v) {
        v.Field("duration", duration_);
        v.Field("loop", loop_);
        v.Field("playOnAwake", playOnAwake_);
        v.Field("startColor", startColor);
        v.Field("startSize", startSize);
        v.Field("startSpeed", startSpeed);
        v.Field("startLifetime", startLifetime);
        v.Field("burstCount", burstCount);
        v.Field("shapeAngle", shapeAngle);
        v.Field("gravityModifier", gravityModifier);
    }

private:
    void PlaySelf();

    float duration_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    float time_ = 0.0f;
    int playCount_ = 0;
};

}  // namespace engine
