/*
 * Turns game and ad events into named analytics events. Setup finds the level and player records
 * and subscribes the handlers; a handler then builds its value and hands it to Send, or builds two
 * entries where the event needs them. Both paths end in LogAnalyticsEvent, which chooses between
 * console and SDK. Events raised before Setup are not seen, and a handler whose record is gone
 * sends nothing.
 */
#include "services/AnalyticsController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/AppEnvironment.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/weapons/WeaponType.h"
#include "persistence/LevelsDb.h"
#include "persistence/PlayerDb.h"

namespace cubeshot {

std::string RewardedTypeName(RewardedType type) {
    switch (type) {
        case RewardedType::None:
            return "None";
        case RewardedType::RewardMultiplierX3:
            return "RewardMultiplierX3";
        case RewardedType::RewardMultiplierX5:
            return "RewardMultiplierX5";
        case RewardedType::FillTheClip:
            return "FillTheClip";
    }
    // Reached by a value that matches no case: it is returned as its decimal number.
    return std::to_string(static_cast<int>(type));
}

void AnalyticsController::Awake() {
    MC::Instance().Add<AnalyticsController>(this, SetMode::None);
}

void AnalyticsController::Setup() {
    if (setup_.done) return;
    // Set before the lookups, so a record or bus that is absent now is not sought by a later call.
    setup_.done = true;
    // The lookup fills a shared pointer; only the weak copy outlives this method, so the
    // controller does not keep the record alive.
    std::shared_ptr<LevelsDb> levels;
    MC::Instance().GetSingleComponent(this, levels, true);
    levelsDb = levels;
    std::shared_ptr<PlayerDb> player;
    MC::Instance().GetSingleComponent(this, player, true);
    playerDb = player;

    // Without an ad network its three events are skipped and the bus subscriptions still go ahead.
    if (auto* network = GetWorld().GetSystem<engine::AdNetwork>()) {
        network->OnInterstitialDisplayedEvent.Subscribe(this, &AnalyticsController::OnInterstitialDisplayed);
        network->OnBannerAdLoadedEvent.Subscribe(this, &AnalyticsController::OnBannerLoaded);
        network->OnRewardedAdReceivedRewardEvent.Subscribe(this,
                                                           &AnalyticsController::OnRewardedReceivedReward);
    }

    GameEventSystem* bus = nullptr;
    if (!MC::Instance().GetSingleComponent(this, bus, true)) return;
    bus->LevelStartCallback.Subscribe(this, &AnalyticsController::OnLevelStart);
    bus->LevelCompleteCallback.Subscribe(this, &AnalyticsController::OnLevelComplete);
    bus->SessionStartCallback.Subscribe(this, &AnalyticsController::OnSessionStart);
    bus->SessionCompleteCallback.Subscribe(this, &AnalyticsController::OnSessionComplete);
    bus->GunUpgrade.Subscribe(this, &AnalyticsController::OnGunUpgrade);
    bus->GunUpgrade_Rewarded.Subscribe(this, &AnalyticsController::OnGunUpgradeRewarded);
    bus->NewSkinCallback.Subscribe(this, &AnalyticsController::OnNewSkin);
    bus->BoosterShownCallback.Subscribe(this, &AnalyticsController::OnBoosterShown);
    bus->BoosterActivatedCallback.Subscribe(this, &AnalyticsController::OnBoosterActivated);
    bus->RewardShownCallback.Subscribe(this, &AnalyticsController::OnRewardShown);
    bus->RewardActivatedCallback.Subscribe(this, &AnalyticsController::OnRewardActivated);
    bus->InputClickCallback.Subscribe(this, &AnalyticsController::OnInputClick);
}

bool AnalyticsController::IsMobilePlatform() const {
    const auto* environment = GetWorld().GetSystem<engine::AppEnvironment>();
    // A world without the environment system counts as not mobile, so its events go to the
    // console.
    return environment != nullptr && environment->Info().isMobilePlatform;
}

void AnalyticsController::SendAnalytics(const std::string& eventName, const AnalyticsParams* params) {
    LogAnalyticsEvent(eventName, params);
}

// Chooses the destination on each call. Off mobile, a level start with currentLevel 3 prints
// "[Level_Number_Start, Level_3_Start]"; further entries, such as the Level_N of an upgrade, are
// not printed.
void AnalyticsController::LogAnalyticsEvent(const std::string& name, const AnalyticsParams* params) {
    if (!IsMobilePlatform()) {
        // Catalogue events always have an entry; an event without one prints its name.
        if (params != nullptr && !params->empty())
            LogToConsole("[" + params->front().first + ", " + params->front().second + "]");
        else
            LogToConsole("[" + name + "]");
        return;
    }
    auto* sdk = GetWorld().GetSystem<engine::AnalyticsSdk>();
    // On a mobile platform without the SDK system the event is dropped, with no console line in
    // its place.
    if (sdk == nullptr) return;
    if (params != nullptr)
        sdk->ReportEvent(name, *params);
    else
        sdk->ReportEvent(name);
}

void AnalyticsController::LogToConsole(const std::string& text) {
    engine::Log::Info("<color=#ffff00>" + text + "</color>");
}

// The name doubles as the key of the single entry. The map is a local passed by address, so the
// pointer is valid only during the call.
void AnalyticsController::Send(const char* name, std::string value) {
    const AnalyticsParams params{{name, std::move(value)}};
    LogAnalyticsEvent(name, &params);
}

// Hands the level back through the parameter and leaves it untouched on false. Locking holds the
// record while it is read; callers test the result, so their initial 0 is not reported as a level
// when the record is gone.
bool AnalyticsController::CurrentLevel(int& level) const {
    const auto levels = levelsDb.lock();
    if (!levels) return false;
    level = levels->currentLevel;
    return true;
}

void AnalyticsController::OnLevelStart() {
    if (int level = 0; CurrentLevel(level)) Send(Level_Number_Start, fmt::format("Level_{0}_Start", level));
}

void AnalyticsController::OnLevelComplete() {
    if (int level = 0; CurrentLevel(level))
        Send(Level_Number_Complete, fmt::format("Level_{0}_Complete", level));
}

void AnalyticsController::OnSessionStart() {
    if (int level = 0; CurrentLevel(level)) Send(Session_Start, fmt::format("Level_{0}", level));
}

void AnalyticsController::OnSessionComplete() {
    if (int level = 0; CurrentLevel(level)) Send(Session_Complete, fmt::format("Level_{0}", level));
}

// Serves both upgrade events, which differ only in name. The weapon comes from the player record,
// the level from the event rather than from LevelsDb: upgrade "Damage" with level 2 and a weapon
// named "Rifle" gives Gun_Rifle_Damage and Level_2.
void AnalyticsController::SendUpgrade(const char* name, const std::string& upgradeName, int level) {
    PlayerDb* player = nullptr;
    if (!MC::Instance().GetSingleComponent(this, player, true)) return;
    const AnalyticsParams params{
        {name, fmt::format("Gun_{0}_{1}", WeaponTypeName(player->currentWeaponType), upgradeName)},
        {"Level_N", fmt::format("Level_{0}", level)}};
    LogAnalyticsEvent(name, &params);
}

void AnalyticsController::OnGunUpgrade(std::string upgradeName, int level) {
    SendUpgrade(Gun_Upgrade, upgradeName, level);
}

void AnalyticsController::OnGunUpgradeRewarded(std::string upgradeName, int level) {
    SendUpgrade(GunUpgrade_Rewarded, upgradeName, level);
}

// Uses the record held weakly since Setup, so the event is not sent once that record has been
// destroyed.
void AnalyticsController::OnNewSkin(std::string skinId, std::string result) {
    const auto player = playerDb.lock();
    if (!player) return;
    const AnalyticsParams params{
        {New_Skin, fmt::format("{0}_{1}", WeaponTypeName(player->currentWeaponType), skinId)},
        {"Result", std::move(result)}};
    LogAnalyticsEvent(New_Skin, &params);
}

void AnalyticsController::OnBoosterShown(std::string boosterName) {
    Send(Booster_Shown, std::move(boosterName));
}

void AnalyticsController::OnBoosterActivated(std::string boosterName) {
    Send(Booster_Activated, std::move(boosterName));
}

void AnalyticsController::OnRewardShown(RewardedType type) {
    Send(Reward_Shown, RewardedTypeName(type));
}

void AnalyticsController::OnRewardActivated(RewardedType type) {
    Send(Reward_Activated, RewardedTypeName(type));
}

void AnalyticsController::OnInputClick(ClickType clickType) {
    // Other clicks leave before the level is looked up.
    if (clickType != ClickType::RestartLevel) return;
    if (int level = 0; CurrentLevel(level)) Send(Restart, fmt::format("Level_{0}", level));
}

void AnalyticsController::OnInterstitialDisplayed(std::string, engine::AdInfo) {
    Send(impression_interstitial, impression_interstitial);
}

void AnalyticsController::OnBannerLoaded(std::string, engine::AdInfo) {
    Send(impression_banner, impression_banner);
}

// Sent when the reward is received, not when the video appears, so a video without a reward adds
// no event.
void AnalyticsController::OnRewardedReceivedReward(std::string, engine::AdInfo) {
    Send(impression_rewarded, impression_rewarded);
}

}  // namespace cubeshot
