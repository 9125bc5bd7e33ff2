/*
 * Brings the player's records into memory, hands them to the registry and saves them on pause.
 * `InitData` must run before a pause can save anything.
 */
#include "persistence/LocalDb.h"

#include "engine/core/Log.h"
#include "framework/MC.h"
#include "persistence/SLComponent.h"

namespace cubeshot {

void LocalDb::Awake() {
    MC::Instance().Add<LocalDb>(this, SetMode::None);
}

bool LocalDb::LoadOrCreate(cubeshot::ProjectData& data) {
    if (SLComponent::Instance().TryLoad(data)) return true;
    // Replaces all five pointers, so none is left null or half loaded after a failed load.
    InitDefaultData(data);
    return false;
}

void LocalDb::InitDefaultData(cubeshot::ProjectData& data) {
    data.levelsDb = std::make_shared<LevelsDb>();
    data.playerDb = std::make_shared<PlayerDb>();
    data.upgradeDb = std::make_shared<UpgradeDb>();
    data.rewardedDb = std::make_shared<RewardedDb>();
    data.tutorialDb = std::make_shared<TutorialDb>();
}

void LocalDb::InitData() {
    if (LoadOrCreate(projectData)) engine::Log::Info("loaded data", this);
    // Set for new default records too, so that a first-time player's progress is saved at the next
    // pause.
    initialized_ = true;
    SendObjectsToMediator();
}

// The registry gets the same shared pointers the bundle holds, so changes made through it are
// saved with `projectData`.
void LocalDb::SendObjectsToMediator() {
    IMediator& mediator = MC::Instance();
    mediator.Add<LevelsDb>(projectData.levelsDb, SetMode::Force);
    mediator.Add<PlayerDb>(projectData.playerDb, SetMode::Force);
    mediator.Add<RewardedDb>(projectData.rewardedDb, SetMode::Force);
    mediator.Add<UpgradeDb>(projectData.upgradeDb, SetMode::Force);
    mediator.Add<TutorialDb>(projectData.tutorialDb, SetMode::Force);
}

void LocalDb::OnApplicationPause(bool paused) {
    // The result is not checked: a failed save was logged by the service, the next pause retries.
    if (paused && initialized_) SLComponent::Instance().TrySave(projectData);
}

}  // namespace cubeshot
