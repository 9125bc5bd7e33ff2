/*
 * Runs one booster at a time through its life: drawn at a session start, shown as a button once
 * ready, activated by a click, torn down at the end. Control moves by callbacks: the event bus
 * starts and ends a session, the booster reports ready, progress and used, and the button reports
 * clicks. currentBoosterConfig and currentBoosterButton are the shared state that these handlers
 * read, and both are empty between boosters. DestructCurrentBooster is the common teardown; it
 * copes with either being absent, so it may run at any stage.
 */
#include "game/boosters/BoostersController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/boosters/BoosterAddAmmoConfig.h"
#include "game/flow/GameEventSystem.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponSessionManager.h"
#include "services/AdController.h"

namespace cubeshot {

namespace {

/// The asset's own name: the last part of its resource path ("AddAmmo" of "Boosters/AddAmmo").
std::string AssetName(const BoosterBaseConfig& booster) {
    const std::string& path = booster.path();
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void BoostersController::Awake() {
    MC::Instance().Add<BoostersController>(this, SetMode::None);
}

void BoostersController::Setup() {
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    MC::Instance().GetSingleComponent(this, adController, true);
    rewardedDb.Find(this, true);
    tutorialDb.Find(this, true);
    GameEventSystem* bus = eventSystem.Get();
    if (bus == nullptr) return;
    // On a repeat call Setup is itself a session-start listener. Dropping that subscription first
    // leaves a single one if the tutorial is still unfinished, and none once offering begins.
    bus->SessionStartCallback.Unsubscribe(this, &BoostersController::Setup);
    const auto tutorial = tutorialDb.Get(this);
    if (tutorial != nullptr && tutorial->isTutorialCompleted) {
        // Reset once, when offering begins: the assets keep their state for the process, so an
        // earlier run (or test) may have left listeners, a watch or an active flag on them.
        if (boosterConfigs.empty()) engine::Log::Error("BoostersController has no booster configs", this);
        for (const auto& booster : boosterConfigs)
            if (booster != nullptr) booster->ResetRunState();
        // Clears the pair subscribed just below, so a second call to Setup cannot leave two
        // handlers choosing a booster at the same session start.
        Unsubscribe();
        bus->SessionStartCallback.Subscribe(this, &BoostersController::ChooseCurrentSessionBooster);
        bus->LevelCompleteWithResultCallback.Subscribe(this, &BoostersController::StopGenerationBoosters);
    } else {
        bus->SessionStartCallback.Subscribe(this, &BoostersController::Setup);
    }
}

void BoostersController::Unsubscribe() {
    if (GameEventSystem* bus = eventSystem.Get()) {
        bus->SessionStartCallback.Unsubscribe(this, &BoostersController::ChooseCurrentSessionBooster);
        bus->LevelCompleteWithResultCallback.Unsubscribe(this, &BoostersController::StopGenerationBoosters);
    }
}

void BoostersController::ChooseCurrentSessionBooster() {
    StopAllRoutines();
    // A booster still active at a session start means the level was restarted during play; the
    // restart refilled the clip before this, but undoing a temporary weapon puts back the count
    // held when it came. The restarted level starts with a full clip, as every restart does.
    const bool undoesTempWeapon = currentBoosterConfig != nullptr && currentBoosterConfig->IsActive() &&
                                  currentBoosterConfig->GetBoosterType() == BoosterType::TempWeapon;
    // The flag above has to be worked out before this call, which deactivates the booster and
    // clears currentBoosterConfig. The refill has to come after it, or undoing the weapon would
    // overwrite the full clip.
    DestructCurrentBooster();
    WeaponSessionManager* session = nullptr;
    if (undoesTempWeapon && MC::Instance().GetSingleComponent(this, session, true)) session->ResetAmmo();
    if (!overlayController.IsAlive()) MC::Instance().GetSingleComponent(this, overlayController, true);
    auto booster = ChooseBooster(0);
    if (booster == nullptr) return;
    currentBoosterConfig = booster;
    // The current booster is stored and the listener added before Setup runs, because a booster
    // that is ready at once may raise the callback from inside it, and InitBoosterView reads
    // currentBoosterConfig.
    booster->BoosterReadyCallback.Subscribe(this, &BoostersController::InitBoosterView);
    booster->Setup();
}

std::shared_ptr<BoosterBaseConfig> BoostersController::ChooseBooster(int iterationNumber) {
    // The increment in the loop header comes before the first test, so a call with 0 makes passes
    // 1 and 2: at most two draws. The draws are independent and may land on the same entry; a null
    // or unavailable one uses up its draw. When both miss, the session has no booster.
    for (++iterationNumber; iterationNumber < 3; ++iterationNumber) {
        if (boosterConfigs.empty()) break;
        const int index = GetWorld().GetRandom().Range(0, static_cast<int>(boosterConfigs.size()));
        const auto& booster = boosterConfigs[static_cast<std::size_t>(index)];
        if (booster != nullptr && booster->IsAvailable()) return booster;
    }
    engine::Log::Info("No available booster!", this);
    return nullptr;
}

void BoostersController::InitBoosterView() {
    const auto booster = currentBoosterConfig;
    BoosterButton* buttonTemplate = boosterButtonTemplate.Get();
    if (booster == nullptr || buttonTemplate == nullptr) return;
    const auto rewarded = rewardedDb.Get(this);
    // True when this kind is already in the used list, which makes the click go through an
    // advertisement. Without a record the booster counts as free.
    const bool isRewarded =
        rewarded != nullptr && std::find(rewarded->usedBoosterTypes.begin(), rewarded->usedBoosterTypes.end(),
                                         booster->GetBoosterType()) != rewarded->usedBoosterTypes.end();
    OverlayController* overlay = overlayController.Get();
    engine::Transform* parent = overlay != nullptr ? &overlay->GetTransform() : &GetTransform();
    engine::SceneObject* copy = GetWorld().Instantiate(buttonTemplate->GetSceneObject(), parent);
    auto* button = copy != nullptr ? copy->GetComponent<BoosterButton>() : nullptr;
    if (button == nullptr) return;
    currentBoosterButton = engine::Ref<BoosterButton>(button);
    button->InitView(booster->Icon(), booster->GetMathOperationType(), booster->BoostValue(),
                     booster->BoostTime(), isRewarded);
    button->ButtonClickedCallback.Subscribe(this, &BoostersController::TryActivateBooster);
    if (const GameEventSystem* bus = eventSystem.Get()) bus->HandleBoosterShown(AssetName(*booster));
}

void BoostersController::TryActivateBooster() {
    const BoosterButton* button = currentBoosterButton.Get();
    if (button == nullptr) return;
    // The button keeps the free-or-advertisement choice made when it was shown, so the price the
    // player saw is the one applied here.
    if (!button->IsRewarded()) {
        ActivateBooster();
        return;
    }
    AdController* ads = adController.Get();
    if (ads == nullptr) return;
    // The answer may come after the session ended: it counts only for the booster still offered.
    const auto offered = currentBoosterConfig;
    ads->TryShowRewarded(
        RewardedViewed(this,
                       [this, offered](bool earned) {
                           // Holding the offered booster by shared pointer keeps it alive until
                           // the answer arrives. The comparison fails once a teardown has cleared
                           // the current booster or another one has taken its place.
                           if (earned && offered != nullptr && offered == currentBoosterConfig)
                               ActivateBooster();
                       }),
        AdController::kBoosterPlacement);
}

void BoostersController::ActivateBooster() {
    const auto booster = currentBoosterConfig;
    BoosterButton* button = currentBoosterButton.Get();
    if (booster == nullptr) return;
    if (const GameEventSystem* bus = eventSystem.Get()) bus->HandleBoosterActivated(AssetName(*booster));
    if (const auto rewarded = rewardedDb.Get(this)) {
        auto& used = rewarded->usedBoosterTypes;
        // Each kind is added once. From then on InitBoosterView finds it in the list, so the next
        // offer of that kind asks for an advertisement.
        if (std::find(used.begin(), used.end(), booster->GetBoosterType()) == used.end())
            used.push_back(booster->GetBoosterType());
    }
    if (button != nullptr) button->InitActiveUsedView();
    booster->Activate(GetWorld());
    StartRoutine(BoosterBaseConfig::BoosterRoutine(booster, &GetWorld()));
    if (button != nullptr)
        booster->BoosterProgressUpdateCallback.Subscribe(button, &BoosterButton::UpdateView);
    // A booster that reports itself used goes through the same teardown as one cut short by a
    // session start or a level end.
    booster->BoosterUsedCallback.Subscribe(this, &BoostersController::DestructCurrentBooster);
}

void BoostersController::DestructCurrentBooster() {
    // The local copy keeps the booster at hand for the whole teardown, even though the member is
    // cleared at the end.
    const auto booster = currentBoosterConfig;
    if (booster != nullptr) {
        // A booster that was offered but not activated has changed nothing in the game, so only an
        // active one is undone.
        if (booster->IsActive()) booster->Deactivate(GetWorld());
        booster->BoosterReadyCallback.Unsubscribe(this, &BoostersController::InitBoosterView);
        booster->BoosterUsedCallback.Unsubscribe(this, &BoostersController::DestructCurrentBooster);
        booster->StopWatching();
    }
    // The booster asset outlives the button, so the button's progress listener is removed before
    // its object is destroyed; otherwise the asset would go on holding a listener that no longer
    // exists.
    if (BoosterButton* button = currentBoosterButton.Get()) {
        if (booster != nullptr)
            booster->BoosterProgressUpdateCallback.Unsubscribe(button, &BoosterButton::UpdateView);
        GetWorld().Destroy(&button->GetSceneObject());
    }
    currentBoosterConfig.reset();
    currentBoosterButton.Reset();
}

void BoostersController::StopGenerationBoosters() {
    // The teardown does not stop routines itself, so the booster's timing routine is stopped first
    // and cannot go on running for a booster that is gone.
    StopAllRoutines();
    DestructCurrentBooster();
}

void BoostersController::OnDestroy() {
    // Which subscriptions exist depends on whether the tutorial was found completed: Setup alone
    // before that, the choose and stop pair after it. Both cases are cleared here.
    if (GameEventSystem* bus = eventSystem.Get())
        bus->SessionStartCallback.Unsubscribe(this, &BoostersController::Setup);
    Unsubscribe();
    DestructCurrentBooster();
}

}  // namespace cubeshot
