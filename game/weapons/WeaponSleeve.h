#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace cubeshot {

/// A pooled spent case with a physics body: thrown out by the weapon, back to the pool
/// `dissapearTime` seconds later (or earlier, when the pool takes it back).
class WeaponSleeve final : public engine::ComponentOf<WeaponSleeve> {
public:
    /// Schedules the return to the pool; a case thrown again restarts its clock.
    void StartDissapear();
    void SendToPool();

    void Fields(engine::FieldVisitor& v) { v.Field("dissapearTime", dissapearTime); }

    float dissapearTime = 2.0f;

private:
    engine::RoutineHandle pending;
};

}  // namespace cubeshot
