/*
 * Puts a playable level together in one constructor: physics settings, sculpture scene, player
 * record, object pool, then the controller and the holes. Scene, cube config and bullet mask all
 * take their layers from the same options, so they have to be changed there and not in one place
 * alone. The registry is shared by the whole process, so it is reset both before this level
 * registers its record and when the level ends.
 */
#include "DestructionLevel.h"

#include "engine/core/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenSystem.h"
#include "framework/MC.h"
#include "framework/ObjectPooler.h"
#include "game/destruction/Cube.h"
#include "game/destruction/CubeConfig.h"
#include "game/destruction/CubeHole.h"
#include "game/destruction/CubeHoleManager.h"
#include "game/destruction/DestructionController.h"
#include "game/destruction/IncomeView.h"
#include "game/destruction/Money.h"
#include "game/destruction/SignalBox.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletConfig.h"
#include "game/weapons/ExplosionParticles.h"
#include "persistence/PlayerDb.h"

namespace engine::bench {

namespace {

using cubeshot::PooledObjectType;

// The object is switched off before the caller adds components to it, so the template never has an
// active component of its own.
SceneObject* Template(World& world, const char* name) {
    SceneObject* object = world.CreateObject(name);
    object->SetActive(false);
    return object;
}

cubeshot::ObjectInfo Row(PooledObjectType type, SceneObject* object, int count) {
    cubeshot::ObjectInfo row;
    row.type = type;
    row.templateObject = Ref<SceneObject>(object);
    row.startNumber = count;
    return row;
}

}  // namespace

DestructionLevel::DestructionLevel(bool debrisHandling, int cubeHealth, SculptureOptions sculpture,
                                   int winPercent, int bullets)
    : options(sculpture),
      playerDb(std::make_shared<cubeshot::PlayerDb>()),
      bulletConfig(std::make_shared<cubeshot::BulletConfig>()) {
    // Starts from the current settings and changes only the switches, so the other debris values
    // stay as they are.
    auto& physics = PhysicsSystem::Of(world);
    DebrisSettings debris = physics.debrisSettings();
    debris.enabled = debrisHandling;
    // Plain Bullet is Bullet's solver too.
    if (!debrisHandling) debris.ownSolver = false;
    physics.SetDebrisSettings(debris);
    options.holesRemoveBodies = false;  // the game's holes do it
    scene = BuildSculptureScene(world, options);
    // Money collides with neither standing nor falling cubes, and below not with holes either, so
    // dollars can't disturb the debris being measured.
    for (const int layer : {options.cubeLayer, options.fallLayer})
        physics.IgnoreLayerCollision(kMoneyLayer, layer);
    physics.IgnoreLayerCollision(kMoneyLayer, options.holeLayer);
    TweenSystem::Of(world).SetCapacity(2000, 1000);

    cubeshot::MC::ResetInstance();
    cubeshot::MC::Instance().Add<cubeshot::PlayerDb>(playerDb, cubeshot::SetMode::Force);
    BuildPool(bullets);

    auto config = std::make_shared<cubeshot::CubeConfig>();
    config->activeLayer.Set(options.cubeLayer);
    config->fallLayer.Set(options.fallLayer);
    config->damagedZOffsetMin = -10.0f;
    config->damagedZOffsetMax = 10.0f;
    controller = scene.sculpture->AddComponent<cubeshot::DestructionController>();
    // Config and default health are in place before SetupCubes runs. Setup is given the level's
    // own progress object, which the caller can therefore read afterwards.
    controller->SetCubeConfig(config);
    controller->SetDefaultCubeHealth(cubeHealth);
    controller->SetupCubes();
    controller->Setup(winPercent, progress);
    controller->ResetCubesTransformToRandomDefault();

    // Every hole gets its component before the manager's Setup, which comes last.
    for (SceneObject* hole : scene.holes) hole->AddComponent<cubeshot::CubeHole>();
    world.CreateObject("Level")->AddComponent<cubeshot::CubeHoleManager>()->Setup();

    // BuildPool has already handed this shared object to the bullet template, so it is filled in
    // place; putting a new object here would leave the template with the old one.
    bulletConfig->speed = 60.0f;
    bulletConfig->forceStrength = 250.0f;
    // The mask has one bit per layer: layer 3 would give 1u << 3 = 8. Only the cube layer is set,
    // so cubes on the fall layer are outside it.
    bulletConfig->collisionLayerMask = 1u << options.cubeLayer;
}

// The body runs before the members are destroyed, so the registry is reset while the world and the
// player record still exist.
DestructionLevel::~DestructionLevel() {
    cubeshot::MC::ResetInstance();
}

// Makes one inactive template per pooled type and lists it with its start number. It needs
// bulletConfig to exist already, and adds the pooler only once the list is complete.
void DestructionLevel::BuildPool(int bullets) {
    auto info = std::make_shared<cubeshot::PooledObjectsInfo>();

    SceneObject* flash = Template(world, "SignalBox");
    flash->AddComponent<MeshRenderer>();
    flash->AddComponent<cubeshot::SignalBox>()->Configure(
        std::make_shared<Material>("Flash", Color(1, 1, 1, 1)), 0.8f, 0.1f, 0.05f);
    info->list.push_back(Row(PooledObjectType::DamageSignalBox, flash, 400));

    SceneObject* dollar = Template(world, "Dollar");
    dollar->SetLayer(kMoneyLayer);
    // A kinematic body is not moved by gravity or contacts, so a dollar stays put until something
    // switches that off.
    dollar->AddComponent<Rigidbody>()->SetIsKinematic(true);
    dollar->AddComponent<BoxCollider>()->SetSize({0.5f, 0.1f, 0.5f});
    dollar->AddComponent<cubeshot::Money>()->SetTimeToFreeze(1.0f);
    info->list.push_back(Row(PooledObjectType::Dollar, dollar, 150));

    SceneObject* popup = Template(world, "MoneyIncomeText");
    popup->AddComponent<cubeshot::IncomeView>();
    info->list.push_back(Row(PooledObjectType::MoneyIncomeText, popup, 300));

    SceneObject* bullet = Template(world, "PistolBullet");
    bullet->AddComponent<cubeshot::Bullet>()->SetConfig(bulletConfig);
    info->list.push_back(Row(PooledObjectType::PistolBullet, bullet, bullets));

    SceneObject* explosion = Template(world, "Explosion");
    explosion->AddComponent<ParticleSystem>()->SetPlayOnAwake(false);
    explosion->AddComponent<cubeshot::ExplosionParticles>();
    // Explosions get the same count as bullets, one for each pooled bullet.
    info->list.push_back(Row(PooledObjectType::ExplosionVfx, explosion, bullets));

    pooler = world.CreateObject("ObjectPooler")->AddComponent<cubeshot::ObjectPooler>();
    pooler->pooledObjectsInfo = info;
    // Has to follow the assignment above, since the table reaches the pooler through that member.
    pooler->InitPool();
}

}  // namespace engine::bench
