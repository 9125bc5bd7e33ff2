/*
 * Fires a rocket after a delay. Shoot spends the round and starts a routine that takes a rocket
 * from the pool, lists it as held and re-aims it each frame until the launch. The held rockets and
 * the routine handles are cleared together on detach or disable, so that no routine launches a
 * rocket already given back.
 */
#include "game/weapons/Rpg.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/ObjectPooler.h"
#include "game/weapons/Bullet.h"

namespace cubeshot {

void Rpg::Shoot(engine::Vector3 /*target*/) {
    if (!InGame() || !HasAmmo()) return;
    SpendAmmo();
    // Finished handles are dropped here, or the list would grow with every shot.
    std::erase_if(launches, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    launches.push_back(StartRoutine(ShootRoutine()));
}

engine::Routine Rpg::ShootRoutine() {
    Bullet* taken = TakeBullet();
    if (taken == nullptr) co_return;
    const engine::Ref<Bullet> rocket(taken);
    heldRockets.push_back(rocket);
    float waited = 0.0f;
    // The frame's time is added before the wait: at 0.25 s a frame and a delay of 0.4 s, two
    // passes bring 0.5 and the launch comes on the second resume.
    while (waited < delayTime) {
        Bullet* held = rocket.Get();
        if (held == nullptr) {  // destroyed under us: nothing to launch
            Release(rocket);
            co_return;
        }
        TargetBullet(*held);
        waited += GetWorld().GetTime().deltaTime();
        co_await engine::NextFrame{};
    }
    // Unlisted before the launch, so a later detach leaves the flying rocket alone.
    Release(rocket);
    Bullet* held = rocket.Get();
    if (held == nullptr) co_return;
    if (engine::ParticleSystem* flash = shootVfx.Get()) flash->Play();
    held->Launch(static_cast<float>(DrawDamage()), static_cast<float>(config.radius));
    Recoil();
}

void Rpg::Release(const engine::Ref<Bullet>& rocket) {
    std::erase_if(heldRockets,
                  [&](const engine::Ref<Bullet>& r) { return r.Identity() == rocket.Identity(); });
}

void Rpg::ReturnHeldRockets() {
    for (engine::RoutineHandle& launch : launches) launch.Stop();
    launches.clear();
    auto held = std::move(heldRockets);
    heldRockets.clear();
    if (held.empty() || !HasWorld()) return;
    auto& pool = ObjectPooler::Instance(GetWorld());
    for (const engine::Ref<Bullet>& rocket : held)
        if (Bullet* bullet = rocket.Get()) pool.TrySendToPool(&bullet->GetSceneObject());
}

void Rpg::Detach() {
    ReturnHeldRockets();
    Weapon::Detach();
}

void Rpg::OnDisable() {
    ReturnHeldRockets();
}

}  // namespace cubeshot
