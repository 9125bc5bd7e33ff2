/*
 * Counts completed sessions and, when an offer is due, puts a random unused skin of the current
 * weapon type before the player ahead of the result screen. A completed session enters through
 * CheckGenerateSkin, which either moves on to the result or goes through GenerateSkin and
 * SetupSkinWindow; the press then returns through UseSkin or LoseSkin to FinishOffer. The player
 * record holds the lasting outcome (current, used and skipped ids), while the candidate list is a
 * working copy derived from it. Setup must run before sessions can be counted, since it finds the
 * records and subscribes.
 */
#include "game/progression/SkinsController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponManager.h"
#include "persistence/TutorialDb.h"

namespace cubeshot {

void SkinsController::Awake() {
    MC::Instance().Add<SkinsController>(this, SetMode::None);
}

void SkinsController::Setup() {
    // Leave the bus known so far before the lookup below can replace it; otherwise a repeated
    // Setup would count each session twice.
    if (auto* old = eventSystem.Get())
        old->LevelCompleteWithResultCallback.Unsubscribe(this, &SkinsController::CheckGenerateSkin);
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    playerDb.Find(this, true);
    TutorialDb* tutorialDb = nullptr;
    // Without a tutorial record this counts as a later game, so only the longer interval applies.
    isFirstGame =
        MC::Instance().GetSingleComponent(this, tutorialDb, true) && !tutorialDb->isTutorialCompleted;
    ActualizeAvailableSkinsToGenerate();
    if (auto* bus = eventSystem.Get())
        bus->LevelCompleteWithResultCallback.Subscribe(this, &SkinsController::CheckGenerateSkin);
}

void SkinsController::OnDestroy() {
    if (auto* bus = eventSystem.Get())
        bus->LevelCompleteWithResultCallback.Unsubscribe(this, &SkinsController::CheckGenerateSkin);
}

// With the default 3 and 7, a first game offers at session 3, where the count returns to 0 and the
// first-game flag drops, and next at session 10. Any other game offers at sessions 7 and 14.
void SkinsController::CheckGenerateSkin() {
    currentSessionCompleteAmount += 1;
    if (isFirstGame && currentSessionCompleteAmount >= completeSessionAmountForSkinFirstGame) {
        currentSessionCompleteAmount = 0;
        isFirstGame = false;
        GenerateSkin();
    } else if (currentSessionCompleteAmount < completeSessionAmountForSkin) {
        if (auto* bus = eventSystem.Get()) bus->HandleMoveToResult();
    } else {
        currentSessionCompleteAmount = 0;
        GenerateSkin();
    }
}

void SkinsController::GenerateSkin() {
    // The weapon type may have changed since the last offer, so the candidates are brought up to
    // date before one is drawn.
    ActualizeAvailableSkinsToGenerate();
    if (availableSkinsToGenerate.empty()) {
        currentSkinConfig = nullptr;
        if (auto* bus = eventSystem.Get()) bus->HandleMoveToResult();
        return;
    }
    const int count = static_cast<int>(availableSkinsToGenerate.size());
    currentSkinConfig =
        availableSkinsToGenerate[static_cast<std::size_t>(GetWorld().GetRandom().Range(0, count))];
    SetupSkinWindow();
}

void SkinsController::SetupSkinWindow() {
    const SkinWindow* windowTemplate = skinWindowTemplate.Get();
    if (windowTemplate == nullptr) {
        // Without a window the offer cannot be answered: skip it rather than hold the result.
        engine::Log::Error("Missing skin window template on skins controller", this);
        currentSkinConfig = nullptr;
        if (auto* bus = eventSystem.Get()) bus->HandleMoveToResult();
        return;
    }
    // The window carries its own canvas, drawn above the screens, so it needs no UI parent.
    engine::SceneObject* copy = GetWorld().Instantiate(windowTemplate->GetSceneObject(), &GetTransform());
    // Activated explicitly, so the offer shows even when the template itself is kept inactive.
    if (copy != nullptr) copy->SetActive(true);
    auto* window = copy != nullptr ? copy->GetComponent<SkinWindow>() : nullptr;
    skinWindow = engine::Ref<SkinWindow>(window);
    if (window == nullptr) return;
    // The subscriptions below go to this copy's events, so each offer starts with fresh listeners,
    // which CloseSkinWindow removes again.
    window->Setup(currentSkinConfig ? currentSkinConfig->Icon() : nullptr);
    window->TakeButtonClickedCallback.Subscribe(this, &SkinsController::UseSkin);
    window->LoseButtonClickedCallback.Subscribe(this, &SkinsController::LoseSkin);
}

void SkinsController::CloseSkinWindow() {
    // The window dies at the end of the frame: leave its events now, so that a second press in
    // this frame cannot answer the offer twice.
    if (auto* window = skinWindow.Get()) {
        window->TakeButtonClickedCallback.Unsubscribe(this, &SkinsController::UseSkin);
        window->LoseButtonClickedCallback.Unsubscribe(this, &SkinsController::LoseSkin);
        GetWorld().Destroy(&window->GetSceneObject());
    }
    skinWindow = {};
}

void SkinsController::UseSkin() {
    CloseSkinWindow();
    // FinishOffer clears currentSkinConfig while still using the id passed by reference from this
    // skin; the local pointer keeps the skin, and so that string, alive until it returns.
    const std::shared_ptr<SkinConfig> skin = currentSkinConfig;
    if (!skin) {
        // With no skin on offer the turn still finishes, with an empty id, because the result
        // screen waits for it.
        FinishOffer({}, "Take");
        return;
    }
    if (auto player = playerDb.Get(this)) {
        player->currentWeaponSkinId = skin->Id();
        RemoveAvailableSkinConfigById(skin->Id());
        // The used list is what keeps a taken skin out when the candidates are rebuilt, for
        // example after a change of weapon type; the removal above covers only the present list.
        player->usedWeaponSkinsIds.push_back(skin->Id());
    }
    WeaponManager* weapons = nullptr;
    if (MC::Instance().GetSingleComponent(this, weapons, true)) {
        const engine::SceneObject* skinTemplate = skin->Template().Get();
        weapons->SetNewSkin(
            engine::Ref<Weapon>(skinTemplate != nullptr ? skinTemplate->GetComponent<Weapon>() : nullptr));
    }
    FinishOffer(skin->Id(), "Take");
}

void SkinsController::LoseSkin() {
    CloseSkinWindow();
    const std::shared_ptr<SkinConfig> skin = currentSkinConfig;
    // Copied, so the id stays valid after the offer is cleared and while the player's lists are
    // edited.
    const std::string id = skin ? skin->Id() : std::string();
    if (skin) {
        // The skip is recorded before the check below, which therefore counts the present one too.
        if (auto player = playerDb.Get(this)) player->skippedWeaponSkinsIds.push_back(id);
        ActualizeAvailableSkinsBySkipped(id);
    }
    FinishOffer(id, "Lose");
}

void SkinsController::FinishOffer(const std::string& skinId, const char* result) {
    // Cleared first: a listener of either event may already end the next session.
    currentSkinConfig = nullptr;
    if (auto* bus = eventSystem.Get()) {
        bus->HandleNewSkin(skinId, result);
        bus->HandleMoveToResult();
    }
}

// Each skip leaves one entry in the list, so the number of equal ids is the number of skips. With
// the default limit of 2, the first skip counts 1 and the skin stays a candidate; the second
// counts 2, its entries are erased and the id moves to the used list. The id must not refer to an
// element of either list, as both are changed here.
void SkinsController::ActualizeAvailableSkinsBySkipped(const std::string& currentSkippedSkinId) {
    auto player = playerDb.Get(this);
    if (!player) return;
    const std::vector<std::string> skipped = player->skippedWeaponSkinsIds;
    const auto skips = std::count(skipped.begin(), skipped.end(), currentSkippedSkinId);
    if (skips < skipAmountToLoseSkin) return;
    RemoveAllMatchFromList(currentSkippedSkinId, player->skippedWeaponSkinsIds);
    player->usedWeaponSkinsIds.push_back(currentSkippedSkinId);
    RemoveAvailableSkinConfigById(currentSkippedSkinId);
}

void SkinsController::RemoveAllMatchFromList(const std::string& targetMatch,
                                             std::vector<std::string>& targetList) {
    std::erase(targetList, targetMatch);
}

void SkinsController::ActualizeAvailableSkinsToGenerate() {
    auto player = playerDb.Get(this);
    if (!player) return;
    // The first candidate stands for the whole list, since all come from one weapon type. While it
    // matches the player's type the list is kept; an empty list is rebuilt on each call and stays
    // empty once every skin of the type is used.
    if (!availableSkinsToGenerate.empty() && availableSkinsToGenerate.front() &&
        availableSkinsToGenerate.front()->WeaponType() == player->currentWeaponType)
        return;
    availableSkinsToGenerate.clear();
    const auto entry = skinConfigsData.find(player->currentWeaponType);
    if (entry == skinConfigsData.end()) return;
    const auto& used = player->usedWeaponSkinsIds;
    for (const auto& skin : entry->second)
        if (skin && std::find(used.begin(), used.end(), skin->Id()) == used.end())
            availableSkinsToGenerate.push_back(skin);
}

void SkinsController::RemoveAvailableSkinConfigById(const std::string& targetId) {
    std::erase_if(availableSkinsToGenerate,
                  [&targetId](const auto& skin) { return skin && skin->Id() == targetId; });
}

// Searches the full catalogue rather than the candidates, because a skin leaves the candidates as
// soon as it is taken.
engine::Ref<engine::SceneObject> SkinsController::GetCurrentSkinTemplate() const {
    const auto player = playerDb.Get(this);
    if (!player) return {};
    const auto entry = skinConfigsData.find(player->currentWeaponType);
    if (entry == skinConfigsData.end()) return {};
    for (const auto& skin : entry->second)
        if (skin && skin->Id() == player->currentWeaponSkinId) return skin->Template();
    return {};
}

}  // namespace cubeshot
