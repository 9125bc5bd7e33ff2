#pragma once

#include <cstdint>
#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture2D.h"
#include "framework/OwnedEvent.h"
#include "game/boosters/BoosterType.h"

namespace engine {
class World;
}

namespace cubeshot {

/// One booster kind: a configuration asset that knows when it may be offered, what it does and
/// how it is undone. The kinds derive from it.
///
/// Unlike other assets it carries run-time state for the run (its listeners, `isActive`, what a
/// kind watches). Assets outlive worlds (the content library keeps them), so the controller calls
/// `ResetRunState` in its set-up: nothing of an earlier run or test reaches the next one.
/// `Activate` and `Deactivate` take the world of the controller that drives the booster, the
/// one in which they find the level's components and the game screen. Main thread only.
class BoosterBaseConfig : public engine::Asset {
public:
    /// Raised when the booster may be offered.
    OwnedEvent<BoosterBaseConfig> BoosterReadyCallback;
    /// The remaining active seconds, each frame while active (the last tick is below 0).
    OwnedEvent<BoosterBaseConfig, float> BoosterProgressUpdateCallback;
    /// Raised when the active time has run out.
    OwnedEvent<BoosterBaseConfig> BoosterUsedCallback;

    // Configured.
    BoosterType boosterType = BoosterType::Unknown;
    MathOperationType mathOperationType = MathOperationType::Unknown;
    /// Rounds added, or the price multiplier.
    std::int32_t boostValue = 0;
    /// Active seconds.
    float boostTime = 0.0f;
    std::shared_ptr<engine::Texture2D> icon;
    /// True from activation until deactivation.
    bool isActive = false;

    BoosterType GetBoosterType() const { return boosterType; }
    MathOperationType GetMathOperationType() const { return mathOperationType; }
    std::int32_t BoostValue() const { return boostValue; }
    float BoostTime() const { return boostTime; }
    bool IsActive() const { return isActive; }

    virtual std::shared_ptr<engine::Texture2D> Icon() const { return icon; }
    virtual bool IsAvailable() const { return true; }
    /// Prepares the booster for one session; the base raises the ready event at once.
    virtual void Setup() { InvokeBoosterReadyCallback(); }
    virtual void Activate(engine::World& world) = 0;
    virtual void Deactivate(engine::World& world) = 0;
    /// Stops whatever the kind watches before it is ready (the add-ammo count); nothing here.
    virtual void StopWatching() {}

    /// Forgets the listeners and the state of an earlier run: inactive, watching nothing.
    void ResetRunState();
    void InvokeBoosterReadyCallback() const { BoosterReadyCallback.Raise(); }

    /// The active timer, run as a routine of the controller: active at once, then each frame the
    /// remaining time drops by the frame's duration and is reported; once it is below 0 the
    /// booster is deactivated (if still active) and `BoosterUsedCallback` is raised. Holds the
    /// asset and reads the frame time of `world`, which outlives the controller's routines.
    static engine::Routine BoosterRoutine(std::shared_ptr<BoosterBaseConfig> booster, engine::World* world);

protected:
    void BaseFields(engine::FieldVisitor& v) {
        v.Field("boosterType", boosterType);
        v.Field("mathOperationType", mathOperationType);
        v.Field("boostValue", boostValue);
        v.Field("boostTime", boostTime);
        v.Field("icon", icon);
    }
};

}  // namespace cubeshot
