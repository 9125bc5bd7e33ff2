/*
 * Brings the subsystems up in one pass on the start object's first frame. Start loads the records
 * through LocalDb, then asks the registry behind MC::Instance() for one subsystem after another
 * and calls Setup on those it finds. A subsystem that is missing does not stop the ones after it.
 */
#include "game/flow/GameStart.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/boosters/BoostersController.h"
#include "game/flow/GameEventSystem.h"
#include "game/flow/LevelsController.h"
#include "game/progression/SkinsController.h"
#include "game/progression/WeaponUiConfigSetter.h"
#include "persistence/LocalDb.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "services/InternetConnectionController.h"
#include "ui/ScreensController.h"

namespace cubeshot {

void GameStart::SetLocalDb(LocalDb* db) {
    localDb = engine::Ref<LocalDb>(db);
}

void GameStart::Awake() {
    // The parent is marked when there is one, so the objects beside this one under it persist as
    // well; a root object marks itself.
    engine::Transform* parent = GetTransform().parent();
    GetWorld().DontDestroyOnLoad(parent != nullptr ? &parent->GetSceneObject() : &GetSceneObject());
}

void GameStart::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

void GameStart::Start() {
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    // Must come before InitLevelsController, which reads the level record out of ProjectData.
    InitData();
    InitLevelsController();
    InitUI();
    InitServices();
    InitBoostersController();
    InitSkinsController();
}

void GameStart::InitData() {
    LocalDb* db = localDb.Get();
    if (db == nullptr) {
        engine::Log::Error("GameStart has no LocalDb: the player's data cannot be loaded", this);
        return;
    }
    db->InitData();
    // The debug menu's three coin entries are registered here once the menu exists.
}

template <class T>
void GameStart::SetupIfFound() {
    T* component = nullptr;
    if (MC::Instance().GetSingleComponent(this, component, true)) component->Setup();
}

void GameStart::ReportNotFound(std::string_view typeName) {
    engine::Log::Warning(fmt::format("Object of type {0} was not found in the Mediator.", typeName));
}

void GameStart::InitLevelsController() {
    LevelsController* controller = nullptr;
    if (!MC::Instance().GetSingleComponent(this, controller, true)) return;
    LocalDb* db = localDb.Get();
    // Without a level record the controller is not set up here, and so no first level scene gets
    // loaded.
    if (db != nullptr && db->ProjectData().levelsDb != nullptr)
        controller->Setup(*db->ProjectData().levelsDb);
}

void GameStart::InitUI() {
    SetupIfFound<WeaponUiConfigSetter>();
    SetupIfFound<ScreensController>();
}

void GameStart::InitServices() {
    SetupIfFound<AdController>();
    SetupIfFound<AnalyticsController>();
    SetupIfFound<InternetConnectionController>();
}

void GameStart::InitBoostersController() {
    SetupIfFound<BoostersController>();
}

void GameStart::InitSkinsController() {
    SetupIfFound<SkinsController>();
}

void GameStart::AddCoinsDebug(int coins) {
    LocalDb* db = localDb.Get();
    if (db == nullptr || db->ProjectData().playerDb == nullptr) return;
    // Goes through the value's setter, based on the amount currently held: 150 with 100 added
    // becomes 250. Without a player record nothing happens.
    auto& money = db->ProjectData().playerDb->moneyAmount;
    money.Value(money.Value() + coins);
}

}  // namespace cubeshot
