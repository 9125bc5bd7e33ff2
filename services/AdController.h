#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdNetwork.h"
#include "framework/ISingleComponent.h"
#include "services/AdCallback.h"
#include "services/AdUnitIds.h"
#include "services/AdsManager.h"

namespace cubeshot {

/// The one way the game shows full-screen ads: interstitials between play, rewarded videos in
/// exchange for a benefit. Registers itself under AdController (mode None) when created.
///
/// Each accepted request is answered exactly once: a rewarded callback gets true when the
/// reward was earned and false for every other outcome (failure, no fill, closed early, ads not
/// initialised); an interstitial callback is called shown or not. With no ad loaded the answer
/// comes before the request returns. While an ad is on screen both kinds of request are
/// refused: the call returns false and its callback is never called.
///
/// A result frees the controller before its callback runs, so the callback may ask for the next
/// ad; an SDK that fails inside the show call leaves the controller idle. After `PrecacheAd`
/// or `SetCanCallToAd(true)` during a show, a new request first answers the one it replaces
/// (false, or the interstitial's call).
///
/// Callbacks carry a liveness handle of their requester (AdCallback): a result that arrives
/// after the requester died does nothing. When the controller itself is destroyed with a
/// request in flight, that request is dropped with the warning "Ad result dropped: AdController
/// destroyed with an ad on screen" and the ad's later events reach nothing (the controller
/// leaves the network's lists when it is destroyed).
///
/// Main thread only; the network delivers its events on the main thread.
class AdController : public engine::ComponentOf<AdController>, public ISingleComponent {
public:
    /// Placements passed to the ad manager.
    static constexpr const char* kUpgradePlacement = "upgrade";
    static constexpr const char* kBoosterPlacement = "booster";
    static constexpr const char* kSessionEndPlacement = "session_end";

    static constexpr const char* kDroppedResultMessage =
        "Ad result dropped: AdController destroyed with an ad on screen";

    /// Subscribes the result handlers to the ad network's events. Called once by start-up; a
    /// second call changes nothing.
    void Setup();

    /// Shows an interstitial (placement "session_end") if one is loaded. False when refused.
    bool TryShowInterstitial(InterstitialViewed onInterstitialViewed);
    /// Shows a rewarded video with `placement` if one is loaded. False when refused.
    bool TryShowRewarded(RewardedViewed onRewardedViewed, const std::string& placement);

    /// Sets both flags to true; the network loads ads by itself.
    void PrecacheAd();
    void SetCanCallToAd(bool canCall);

    /// True when the controller is set up, the ads are initialised and a rewarded video (an
    /// interstitial) is loaded. Before `Setup` every request fails at once.
    bool IsRewardedAdReady() const;
    bool IsInterstitialReady() const;

    bool CanRewardedCall() const { return canRewardedCall; }
    bool CanInterstitialCall() const { return canInterstitialCall; }

    /// The configured ad unit ids; empty without the asset.
    const std::string& bannerAdUnit() const;
    const std::string& interstitialAdUnit() const;
    const std::string& rewardedAdUnit() const;

    void Awake() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("adUnitIds", adUnitIds);
        v.Field("adsManager", adsManager);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    /// The three ad unit ids (a setting, never code).
    std::shared_ptr<AdUnitIds> adUnitIds;
    /// The SDK integration component; configured in the scene.
    engine::Ref<AdsManager> adsManager;
    bool canRewardedCall = true;
    bool canInterstitialCall = true;
    RewardedViewed onCurrentRewardedViewed;
    InterstitialViewed onCurrentInterstitialViewed;

private:
    void SuccessRewardedView();
    void FailedRewardedView();
    void SuccessInterstitialView();
    void FailedInterstitialView();

    // Network event handlers: the details are ignored.
    void OnRewardedAdLoadFailed(std::string adUnitId, engine::AdErrorInfo error);
    void OnRewardedAdFailedToDisplay(std::string adUnitId, engine::AdErrorInfo error, engine::AdInfo info);
    void OnRewardedAdHidden(std::string adUnitId, engine::AdInfo info);
    void OnRewardedAdReceivedReward(std::string adUnitId, engine::AdInfo info);
    void OnInterstitialLoadFailed(std::string adUnitId, engine::AdErrorInfo error);
    void OnInterstitialFailedToDisplay(std::string adUnitId, engine::AdErrorInfo error, engine::AdInfo info);
    void OnInterstitialHidden(std::string adUnitId, engine::AdInfo info);

    bool AdsInitialized() const;
    engine::AdNetwork* Network() const;

    /// Whether this controller's handlers are in the network's lists; a copy is not.
    struct Subscription {
        bool active = false;
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) { return *this; }
    };
    Subscription subscription_;
};

}  // namespace cubeshot
