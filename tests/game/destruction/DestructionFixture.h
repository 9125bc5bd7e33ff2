#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/WorldLabel.h"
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
#include "persistence/PlayerDb.h"

namespace destruction_test {

/// A level's destruction side in a headless world with real physics: the layers, a pool with
/// the flash, money piece and popup kinds, the player's record in the registry, and builders for
/// a sculpture, a floor and holes.
class DestructionFixture : public testing_support::WorldFixture {
protected:
    static constexpr int kCubeLayer = 6;
    static constexpr int kFallLayer = 7;
    static constexpr int kFloorLayer = 8;
    static constexpr int kHoleLayer = 9;
    static constexpr int kMoneyLayer = 10;
    static constexpr float kWobbleMin = 5.0f;
    static constexpr float kWobbleMax = 15.0f;
    static constexpr float kFlashFade = 0.1f;
    static constexpr float kFlashIdle = 0.05f;

    DestructionFixture() : physics(engine::PhysicsSystem::Of(*world)) {
        cubeshot::MC::ResetInstance();
        // Holes meet falling cubes only; money pieces fall onto the floor and past the holes.
        for (const int layer : {kCubeLayer, kFloorLayer, kMoneyLayer})
            physics.IgnoreLayerCollision(kHoleLayer, layer);
        for (const int layer : {kCubeLayer, kFallLayer}) physics.IgnoreLayerCollision(kMoneyLayer, layer);

        config = std::make_shared<cubeshot::CubeConfig>();
        config->activeLayer.Set(kCubeLayer);
        config->fallLayer.Set(kFallLayer);
        config->damagedZOffsetMin = kWobbleMin;
        config->damagedZOffsetMax = kWobbleMax;

        playerDb = std::make_shared<cubeshot::PlayerDb>();
        cubeshot::MC::Instance().Add<cubeshot::PlayerDb>(playerDb, cubeshot::SetMode::Force);
    }

    ~DestructionFixture() override {
        world.reset();
        cubeshot::MC::ResetInstance();
    }

    /// Builds the pool with one row per kind the destruction code asks for; further rows (a
    /// bullet) can be added by `extraRows` before it is initialised.
    void BuildPool(std::vector<cubeshot::ObjectInfo> extraRows = {}) {
        auto info = std::make_shared<cubeshot::PooledObjectsInfo>();
        info->list.push_back(Row(cubeshot::PooledObjectType::DamageSignalBox, SignalTemplate(), 4));
        info->list.push_back(Row(cubeshot::PooledObjectType::Dollar, MoneyTemplate(), 4));
        info->list.push_back(Row(cubeshot::PooledObjectType::MoneyIncomeText, PopupTemplate(), 4));
        for (auto& row : extraRows) info->list.push_back(std::move(row));
        engine::SceneObject* object = world->CreateObject("ObjectPooler");
        pooler = object->AddComponent<cubeshot::ObjectPooler>();
        pooler->pooledObjectsInfo = info;
        pooler->InitPool();
    }

    static cubeshot::ObjectInfo Row(cubeshot::PooledObjectType type, engine::SceneObject* object, int count) {
        cubeshot::ObjectInfo row;
        row.type = type;
        row.templateObject = engine::Ref<engine::SceneObject>(object);
        row.startNumber = count;
        return row;
    }

    /// An inactive object to copy from.
    engine::SceneObject* Template(const char* name) {
        engine::SceneObject* object = world->CreateObject(name);
        object->SetActive(false);
        return object;
    }

    engine::SceneObject* SignalTemplate() {
        engine::SceneObject* object = Template("SignalBox");
        object->AddComponent<engine::MeshRenderer>();
        object->AddComponent<cubeshot::SignalBox>()->Configure(
            std::make_shared<engine::Material>("Flash", engine::Color(1.0f, 1.0f, 1.0f, 1.0f)), 0.8f,
            kFlashFade, kFlashIdle);
        return object;
    }

    engine::SceneObject* MoneyTemplate() {
        engine::SceneObject* object = Template("Dollar");
        object->SetLayer(kMoneyLayer);
        object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        object->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.1f, 0.5f});
        object->AddComponent<cubeshot::Money>()->SetTimeToFreeze(1.0f);
        return object;
    }

    engine::SceneObject* PopupTemplate() {
        engine::SceneObject* object = Template("MoneyIncomeText");
        object->AddComponent<cubeshot::IncomeView>();
        object->AddComponent<engine::WorldLabel>()->SetText("+1");
        return object;
    }

    /// A sculpture root with a controller and one child per local position, set up as the
    /// authoring step and the level's set-up do it.
    cubeshot::DestructionController& Sculpture(const std::vector<engine::Vector3>& positions, int health = 10,
                                               int targetPercent = 95) {
        engine::SceneObject* root = world->CreateObject("Sculpture");
        auto* controller = root->AddComponent<cubeshot::DestructionController>();
        controller->SetCubeConfig(config);
        controller->SetDefaultCubeHealth(health);
        for (const auto& position : positions) {
            engine::SceneObject* child = world->CreateObject("Cube", &root->GetTransform());
            child->GetTransform().SetLocalPosition(position);
        }
        controller->SetupCubes();
        controller->Setup(targetPercent, progress);
        controller->ResetCubesTransformToRandomDefault();
        physics.SyncTransforms();
        return *controller;
    }

    /// A static floor whose top is at y = 0, with an optional gap of `gap` x `gap` around
    /// (gapX, gapZ) where a hole can go.
    void Floor(float gapX = 1000.0f, float gapZ = 0.0f, float gap = 0.0f) {
        const float half = 20.0f;
        auto slab = [&](float minX, float maxX, float minZ, float maxZ) {
            if (maxX <= minX || maxZ <= minZ) return;
            engine::SceneObject* tile = world->CreateObject("Floor");
            tile->SetLayer(kFloorLayer);
            tile->GetTransform().SetPosition({(minX + maxX) / 2, -0.5f, (minZ + maxZ) / 2});
            tile->AddComponent<engine::BoxCollider>()->SetSize({maxX - minX, 1.0f, maxZ - minZ});
        };
        const float g = gap / 2;
        slab(-half, gapX - g, -half, half);
        slab(gapX + g, half, -half, half);
        slab(gapX - g, gapX + g, -half, gapZ - g);
        slab(gapX - g, gapX + g, gapZ + g, half);
    }

    /// A hole's trigger volume under the floor at (x, z).
    cubeshot::CubeHole& Hole(float x, float z, float size = 3.0f) {
        engine::SceneObject* object = world->CreateObject("Hole");
        object->SetLayer(kHoleLayer);
        object->GetTransform().SetPosition({x, -1.5f, z});
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetSize({size, 2.0f, size});
        collider->SetIsTrigger(true);
        return *object->AddComponent<cubeshot::CubeHole>();
    }

    /// The level's hole manager, set up as the level does.
    cubeshot::CubeHoleManager& HoleManager(int cubeCost = 1) {
        auto* manager = world->CreateObject("Level")->AddComponent<cubeshot::CubeHoleManager>();
        manager->SetCubeCost(cubeCost);
        manager->Setup();
        return *manager;
    }

    /// Dooms and pushes a cube as a killing shot does.
    static void KnockLoose(cubeshot::Cube& cube, const engine::Vector3& force = {0.0f, 0.0f, 0.0f}) {
        cube.PreDamage(cube.Health() + 1.0f);
        cube.TakeDamage(force);
    }

    static cubeshot::Cube& CubeAt(const cubeshot::DestructionController& controller, std::size_t index) {
        return *controller.AllCubes().at(index).Get();
    }

    /// The cube at `index`, or null once it has been destroyed: for tests to check before use.
    static cubeshot::Cube* FindCube(const cubeshot::DestructionController& controller, std::size_t index) {
        return controller.AllCubes().at(index).Get();
    }

    std::size_t Idle(cubeshot::PooledObjectType type) const { return pooler->IdleCount(type); }

    engine::PhysicsSystem& physics;
    std::shared_ptr<cubeshot::CubeConfig> config;
    std::shared_ptr<cubeshot::PlayerDb> playerDb;
    std::shared_ptr<cubeshot::SerializedObservableData<float>> progress =
        std::make_shared<cubeshot::SerializedObservableData<float>>();
    cubeshot::ObjectPooler* pooler = nullptr;
};

}  // namespace destruction_test
