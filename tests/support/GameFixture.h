#pragma once

#include <memory>

#include "ScriptedAdNetwork.h"
#include "WorldFixture.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "services/AdController.h"
#include "services/AdUnitIds.h"
#include "services/AdsManager.h"

namespace testing_support {

/// A world over a fresh registry, with the game's event bus. Records a test registers with
/// `Record` stay in the registry until the world is gone, as in the game. Link the game library.
class GameFixture : public WorldFixture {
protected:
    GameFixture() {
        cubeshot::MC::ResetInstance();
        bus = world->CreateObject("Bus")->AddComponent<cubeshot::GameEventSystem>();
    }
    // The world goes while the test's own members (records, controllers, configs) still live,
    // and before the registry its components may reach while they go.
    void TearDown() override { world.reset(); }
    ~GameFixture() override {
        world.reset();
        cubeshot::MC::ResetInstance();
    }

    /// A fresh record of type T, registered for the components to find.
    template <class T>
    static std::shared_ptr<T> Record() {
        auto record = std::make_shared<T>();
        cubeshot::MC::Instance().Add<T>(record, cubeshot::SetMode::Force);
        return record;
    }

    /// The ad controller over a scripted network whose rewarded unit is "rewarded".
    ScriptedAdNetwork& Ads() {
        auto& network = world->AddSystem<ScriptedAdNetwork>();
        auto ids = std::make_shared<cubeshot::AdUnitIds>();
        ids->rewardedAdUnit = "rewarded";
        auto* object = world->CreateObject("Ads");
        auto* manager = object->AddComponent<cubeshot::AdsManager>();
        manager->adUnitIds = ids;
        auto* ads = object->AddComponent<cubeshot::AdController>();
        ads->adUnitIds = ids;
        ads->adsManager = engine::Ref<cubeshot::AdsManager>(manager);
        ads->Setup();
        return network;
    }

    cubeshot::GameEventSystem* bus = nullptr;
};

}  // namespace testing_support
