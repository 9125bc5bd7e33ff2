#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/OwnedEvent.h"

namespace cubeshot {

class Cube;

/// While switched on, tests on every physics step the segment from the object's previous to its
/// present position against `cubeLayerMask` and reports the first cube crossed through
/// `CubeHitted`, then switches itself off. A piece of some bullet templates; the hit resolution
/// of `Bullet` does not use it.
///
/// It starts switched off; `SwitchOn` measures from where the object stands at that moment.
class BulletCubeHitRegistrator final : public engine::ComponentOf<BulletCubeHitRegistrator> {
public:
    /// Raised with the first cube crossed, once per switching on.
    engine::OwnedEvent<BulletCubeHitRegistrator, Cube&> CubeHitted;

    void SwitchOn();
    void SwitchOff() { isActive = false; }
    bool IsActive() const { return isActive; }
    void SetCubeLayerMask(std::uint32_t mask) { cubeLayerMask = mask; }

    void FixedUpdate() override;
    void OnDisable() override { SwitchOff(); }

    void Fields(engine::FieldVisitor& v) { v.Field("cubeLayerMask", cubeLayerMask); }

private:
    /// Physics layers the segment looks at (a bit per layer).
    std::uint32_t cubeLayerMask = 0;
    bool isActive = false;
    engine::Vector3 previousPosition{0.0f};
};

}  // namespace cubeshot
