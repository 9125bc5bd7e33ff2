#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdNetwork.h"
#include "framework/ISingleComponent.h"
#include "game/flow/ClickType.h"
#include "game/flow/RewardedType.h"
#include "services/IAnalyticsReporter.h"

namespace cubeshot {

class GameEventSystem;
class LevelsDb;
class PlayerDb;

/// The game's analytics reporter: turns bus events and three ad-network events into the named
/// events of the catalogue below and sends them to the analytics SDK (a world system). Off a
/// mobile platform nothing is sent: the event's first entry is printed as one yellow console
/// line, "[key, value]".
///
/// Catalogue (level = LevelsDb.currentLevel at the moment of the event; every event's first key
/// is its name; entries in this order):
///   LevelStartCallback        Level_Number_Start     Level_Number_Start: Level_{level}_Start
///   LevelCompleteCallback     Level_Number_Complete  Level_Number_Complete: Level_{level}_Complete
///   SessionStartCallback      Session_Start          Session_Start: Level_{level}
///   SessionCompleteCallback   Session_Complete       Session_Complete: Level_{level}
///   GunUpgrade(name, lvl)     Gun_Upgrade            Gun_Upgrade: Gun_{weapon}_{name}, Level_N: Level_{lvl}
///   GunUpgrade_Rewarded       GunUpgrade_Rewarded    GunUpgrade_Rewarded: Gun_{weapon}_{name}, Level_N: ...
///   NewSkinCallback(id, res)  New_Skin               New_Skin: {weapon}_{id}, Result: {res}
///   BoosterShownCallback(b)   Booster_Shown          Booster_Shown: {b}
///   BoosterActivatedCallback  Booster_Activated      Booster_Activated: {b}
///   RewardShownCallback(t)    Reward_Shown           Reward_Shown: {RewardedType name}
///   RewardActivatedCallback   Reward_Activated       Reward_Activated: {RewardedType name}
///   InputClickCallback        Restart                Restart: Level_{level} (RestartLevel only)
///   interstitial displayed    impression_interstitial  impression_interstitial: impression_interstitial
///   banner loaded             impression_banner      impression_banner: impression_banner
///   rewarded reward received  impression_rewarded    impression_rewarded: impression_rewarded
/// The upgrade events take the weapon from the PlayerDb registered at the moment of the event;
/// the skin event from the one found in `Setup`. Without the record an event that needs it is
/// not sent.
///
/// Registers itself under AnalyticsController (mode None) when created. Main thread.
class AnalyticsController final : public engine::ComponentOf<AnalyticsController>, public ISingleComponent {
public:
    static constexpr const char* Level_Number_Start = "Level_Number_Start";
    static constexpr const char* Level_Number_Complete = "Level_Number_Complete";
    static constexpr const char* Session_Start = "Session_Start";
    static constexpr const char* Session_Complete = "Session_Complete";
    static constexpr const char* Restart = "Restart";
    static constexpr const char* Gun_Upgrade = "Gun_Upgrade";
    static constexpr const char* GunUpgrade_Rewarded = "GunUpgrade_Rewarded";
    static constexpr const char* New_Skin = "New_Skin";
    static constexpr const char* Booster_Shown = "Booster_Shown";
    static constexpr const char* Booster_Activated = "Booster_Activated";
    static constexpr const char* Reward_Shown = "Reward_Shown";
    static constexpr const char* Reward_Activated = "Reward_Activated";
    static constexpr const char* impression_interstitial = "impression_interstitial";
    static constexpr const char* impression_rewarded = "impression_rewarded";
    static constexpr const char* impression_banner = "impression_banner";

    /// Called once by start-up, after the ad controller's: finds the records, subscribes to
    /// the ad network's events, then to the bus's, in catalogue order. A second call changes
    /// nothing.
    void Setup();

    /// Forwards to LogAnalyticsEvent.
    void SendAnalytics(const std::string& eventName, const AnalyticsParams* params);
    /// Off a mobile platform: the first entry to the console, nothing sent. Else to the SDK,
    /// with the map when there is one.
    void LogAnalyticsEvent(const std::string& name, const AnalyticsParams* params);
    /// Writes "<color=#ffff00>" + text + "</color>" to the log.
    static void LogToConsole(const std::string& text);

    void Awake() override;

    void Fields(engine::FieldVisitor&) {}

    /// The records found in `Setup` (held weakly: the registry's records own them).
    std::weak_ptr<PlayerDb> playerDb;
    std::weak_ptr<LevelsDb> levelsDb;

private:
    bool IsMobilePlatform() const;
    /// Sends `name` with the one entry name: value.
    void Send(const char* name, std::string value);
    /// The current level; false without the record.
    bool CurrentLevel(int& level) const;

    void OnLevelStart();
    void OnLevelComplete();
    void OnSessionStart();
    void OnSessionComplete();
    void OnGunUpgrade(std::string upgradeName, int level);
    void OnGunUpgradeRewarded(std::string upgradeName, int level);
    void OnNewSkin(std::string skinId, std::string result);
    void OnBoosterShown(std::string boosterName);
    void OnBoosterActivated(std::string boosterName);
    void OnRewardShown(RewardedType type);
    void OnRewardActivated(RewardedType type);
    void OnInputClick(ClickType clickType);
    void OnInterstitialDisplayed(std::string adUnitId, engine::AdInfo info);
    void OnBannerLoaded(std::string adUnitId, engine::AdInfo info);
    void OnRewardedReceivedReward(std::string adUnitId, engine::AdInfo info);
    void SendUpgrade(const char* name, const std::string& upgradeName, int level);

    /// Set up once; a copy is not.
    struct Once {
        bool done = false;
        Once() = default;
        Once(const Once&) {}
        Once& operator=(const Once&) { return *this; }
    };
    Once setup_;
};

/// The name of a RewardedType value ("FillTheClip"); the number for a value outside the list.
std::string RewardedTypeName(RewardedType type);

}  // namespace cubeshot
