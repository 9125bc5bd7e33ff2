#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;
class TweenStore;

/// Owns and plays the tweens of one world: a world system stepped after the frame's routines
/// with the frame's scaled delta time.
///
/// Every factory makes a tween that plays from the next step with the default ease (out-quad)
/// and reads its start values when it starts (after its delay). Tweens of a transform end,
/// without completing, when the transform's object is destroyed. Rotations take Euler angles in
/// degrees and turn each angle the short way round.
///
/// Storage is pooled: `SetCapacity` makes room up front, and finished tweens give their slots
/// back, so steady play allocates nothing. Beyond the capacity the pool simply grows.
class TweenSystem final : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The world's tween system, added on first use.
    static TweenSystem& Of(World& world);

    void AfterRoutines(float deltaTime) override { Step(deltaTime); }
    /// Advances every playing tween by `deltaTime` seconds.
    void Step(float deltaTime);

    void SetCapacity(int tweens, int sequences);

    // Transforms.
    Tween Move(Transform& target, const Vector3& position, float duration);
    Tween LocalMove(Transform& target, const Vector3& localPosition, float duration);
    Tween Rotate(Transform& target, const Vector3& eulerDegrees, float duration);
    Tween LocalRotate(Transform& target, const Vector3& eulerDegrees, float duration);
    Tween Scale(Transform& target, const Vector3& localScale, float duration);
    Tween Scale(Transform& target, float uniformScale, float duration);
    /// Moves to `position` while hopping `jumps` times `power` units up (world Y).
    Tween Jump(Transform& target, const Vector3& position, float power, int jumps, float duration);
    /// As `Jump`, in the parent's space (local Y).
    Tween JumpLocal(Transform& target, const Vector3& localPosition, float power, int jumps, float duration);
    /// Kicks the local position by `punch` and swings back to the start: `vibrato` oscillations a
    /// second, the swings back scaled by `elasticity` (0 to 1).
    Tween PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    Tween PunchRotation(Transform& target, const Vector3& punchDegrees, float duration, int vibrato = 10,
                        float elasticity = 1.0f);

    // Any value with a getter and a setter (a material's colour, a label's alpha...). The
    // setter must stay safe to call for the tween's life: tie the tween to its owner with
    // `SetLink`.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    Tween To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, const Vector2& end,
             float duration);
    Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
             float duration);
    Tween To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter, const Vector4& end,
             float duration);

    Sequence NewSequence();

    /// Kills (optionally completing) every tween the system plays.
    void KillAll(bool complete = false);
    /// Kills (optionally completing) the tweens of `target` outside sequences; returns how many.
    int KillTweensOf(const Transform& target, bool complete = false);

    int ActiveTweens() const;
    int ActiveSequences() const;
    /// Slots the pool holds, in use or free.
    std::size_t PoolSize() const;

private:
    Tween TransformTween(int kind, Transform& target, const Vector3& end, float duration);

    std::shared_ptr<TweenStore> store_;
};

}  // namespace engine
