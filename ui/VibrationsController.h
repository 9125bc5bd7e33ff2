#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace cubeshot {

class GameEventSystem;
class LevelsDb;

/// One medium haptic per shot while LevelsDb.canVibrations is on. Listens from one second after
/// it starts (no haptic for the shots of the first second) until it is destroyed. Haptics go
/// to the world's `engine::Haptics` system; without one, nothing is played.
class VibrationsController final : public engine::ComponentOf<VibrationsController> {
public:
    static constexpr float kStartDelay = 1.0f;

    void Start() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor&) {}

    bool IsListening() const { return subscribedBus_.IsAlive(); }

private:
    static engine::Routine Subscribe(engine::Ref<VibrationsController> self);
    void OnShoot(engine::Vector3 point);

    engine::Ref<GameEventSystem> subscribedBus_;
    std::shared_ptr<LevelsDb> levelsDb_;
};

}  // namespace cubeshot
