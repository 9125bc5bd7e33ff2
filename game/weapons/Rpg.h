#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/weapons/Weapon.h"

namespace cubeshot {

/// A weapon whose rocket is held at the muzzle for `delayTime` seconds, following every change
/// of aim, and then launched along the weapon's aim at that moment; no case is thrown out.
/// A rocket still held when the weapon is detached, deactivated or destroyed (a temporary
/// weapon, a skin, a level change) goes back to the pool.
class Rpg final : public engine::ComponentOf<Rpg, Weapon> {
public:
    Rpg() = default;
    /// A copy holds no rockets.
    Rpg(const Rpg& other) : ComponentOf(other), delayTime(other.delayTime) {}

    void Shoot(engine::Vector3 target) override;
    void Detach() override;
    void OnDisable() override;

    /// Rockets now held at the muzzle.
    std::size_t HeldRockets() const { return heldRockets.size(); }

    void Fields(engine::FieldVisitor& v) {
        Weapon::Fields(v);
        v.Field("delayTime", delayTime);
    }

    /// Seconds, above 0.
    float delayTime = 0.4f;

private:
    engine::Routine ShootRoutine();
    void ReturnHeldRockets();
    void Release(const engine::Ref<Bullet>& rocket);

    std::vector<engine::Ref<Bullet>> heldRockets;
    std::vector<engine::RoutineHandle> launches;
};

}  // namespace cubeshot
