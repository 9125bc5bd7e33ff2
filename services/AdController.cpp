/*
 * Takes requests for rewarded and interstitial ads and gives each accepted one its answer through
 * a stored callback. A request stores its callback, lowers both "can call" flags and starts the
 * show; the network's events later reach handlers that take the callback, raise the flags and
 * answer. If no ad is ready, the same failure path runs at once, inside the request. `Setup` must
 * have subscribed to the network first, as until then no ad counts as ready.
 */
#include "services/AdController.h"

#include <utility>

#include "engine/core/Log.h"
#include "framework/MC.h"

namespace cubeshot {

namespace {
// The accessors below return references, so their fallback has to be an object that outlives the
// call.
const std::string kNoUnit;
}

void AdController::Awake() {
    MC::Instance().Add<AdController>(this, SetMode::None);
}

// Looked up anew on each use and null without a world or an ad system, so callers must check the
// result.
engine::AdNetwork* AdController::Network() const {
    if (!HasWorld()) return nullptr;
    return GetWorld().GetSystem<engine::AdNetwork>();
}

const std::string& AdController::bannerAdUnit() const {
    return adUnitIds ? adUnitIds->bannerAdUnit : kNoUnit;
}
const std::string& AdController::interstitialAdUnit() const {
    return adUnitIds ? adUnitIds->interstitialAdUnit : kNoUnit;
}
const std::string& AdController::rewardedAdUnit() const {
    return adUnitIds ? adUnitIds->rewardedAdUnit : kNoUnit;
}

void AdController::Setup() {
    // A second call would subscribe every handler twice. Without a network the flag stays false,
    // so a later call can try again.
    if (subscription_.active) return;
    auto* network = Network();
    if (network == nullptr) return;  // no ad network: every request fails at once
    network->OnRewardedAdLoadFailedEvent.Subscribe(this, &AdController::OnRewardedAdLoadFailed);
    network->OnRewardedAdFailedToDisplayEvent.Subscribe(this, &AdController::OnRewardedAdFailedToDisplay);
    network->OnRewardedAdHiddenEvent.Subscribe(this, &AdController::OnRewardedAdHidden);
    network->OnRewardedAdReceivedRewardEvent.Subscribe(this, &AdController::OnRewardedAdReceivedReward);
    network->OnInterstitialLoadFailedEvent.Subscribe(this, &AdController::OnInterstitialLoadFailed);
    network->OnInterstitialAdFailedToDisplayEvent.Subscribe(this,
                                                            &AdController::OnInterstitialFailedToDisplay);
    network->OnInterstitialHiddenEvent.Subscribe(this, &AdController::OnInterstitialHidden);
    subscription_.active = true;
}

void AdController::OnDestroy() {
    // Requests still pending here are dropped with a warning, not answered: their callbacks are
    // cleared without being run.
    if (onCurrentRewardedViewed || onCurrentInterstitialViewed)
        engine::Log::Warning(kDroppedResultMessage, this);
    onCurrentRewardedViewed = {};
    onCurrentInterstitialViewed = {};
    if (!subscription_.active) return;
    subscription_.active = false;
    auto* network = Network();
    // The network may be gone before this component, and then there is nothing to unsubscribe
    // from.
    if (network == nullptr) return;
    network->OnRewardedAdLoadFailedEvent.Unsubscribe(this, &AdController::OnRewardedAdLoadFailed);
    network->OnRewardedAdFailedToDisplayEvent.Unsubscribe(this, &AdController::OnRewardedAdFailedToDisplay);
    network->OnRewardedAdHiddenEvent.Unsubscribe(this, &AdController::OnRewardedAdHidden);
    network->OnRewardedAdReceivedRewardEvent.Unsubscribe(this, &AdController::OnRewardedAdReceivedReward);
    network->OnInterstitialLoadFailedEvent.Unsubscribe(this, &AdController::OnInterstitialLoadFailed);
    network->OnInterstitialAdFailedToDisplayEvent.Unsubscribe(this,
                                                              &AdController::OnInterstitialFailedToDisplay);
    network->OnInterstitialHiddenEvent.Unsubscribe(this, &AdController::OnInterstitialHidden);
}

bool AdController::AdsInitialized() const {
    // Before Setup no result could be heard: a shown ad would leave the controller showing.
    if (!subscription_.active) return false;
    const auto* manager = adsManager.Get();
    return manager != nullptr && manager->IsAdsInitialized();
}

bool AdController::IsRewardedAdReady() const {
    const auto* network = Network();
    return AdsInitialized() && network != nullptr && network->IsRewardedAdReady(rewardedAdUnit());
}

bool AdController::IsInterstitialReady() const {
    const auto* network = Network();
    return AdsInitialized() && network != nullptr && network->IsInterstitialReady(interstitialAdUnit());
}

// False means the request was refused and its callback is discarded without being run. True means
// it was accepted, whether or not an ad is shown.
bool AdController::TryShowInterstitial(InterstitialViewed onInterstitialViewed) {
    if (!canInterstitialCall) return false;
    // Only PrecacheAd or SetCanCallToAd during a show can leave an answer pending here: that
    // request still gets its one answer.
    if (auto replaced = std::exchange(onCurrentInterstitialViewed, {})) replaced();
    onCurrentInterstitialViewed = std::move(onInterstitialViewed);
    if (IsInterstitialReady()) {
        // The flags drop before the show, so that an SDK reporting a failure inside the call
        // leaves the controller idle rather than stuck in "showing".
        SetCanCallToAd(false);
        adsManager->ShowInterstitial(kSessionEndPlacement);
    } else {
        // Answers right here, so the callback can run before this function returns; callers must
        // have their own state ready before they ask.
        FailedInterstitialView();
    }
    return true;
}

bool AdController::TryShowRewarded(RewardedViewed onRewardedViewed, const std::string& placement) {
    if (!canRewardedCall) return false;
    // A request still pending at this point is told that no reward was earned before the new one
    // takes its place.
    if (auto replaced = std::exchange(onCurrentRewardedViewed, {})) replaced(false);
    onCurrentRewardedViewed = std::move(onRewardedViewed);
    if (IsRewardedAdReady()) {
        // Lowered before the show for the same reason as for interstitials: a failure reported
        // inside the call raises the flags again, and lowering them afterwards would undo that.
        SetCanCallToAd(false);
        adsManager->ShowRewardedAd(placement);
    } else {
        FailedRewardedView();
    }
    return true;
}

// Only reopens the controller for requests; a callback that is still pending stays stored until a
// handler or the next request of its kind takes it.
void AdController::PrecacheAd() {
    SetCanCallToAd(true);
}

// Both flags move together, so a show of one kind also blocks requests for the other.
void AdController::SetCanCallToAd(bool canCall) {
    canRewardedCall = canCall;
    canInterstitialCall = canCall;
}

// Each handler takes the pending callback and clears it before anything else, so a request is
// answered once even when its callback asks for the next ad.

void AdController::SuccessRewardedView() {
    auto callback = std::exchange(onCurrentRewardedViewed, {});
    // The flags rise before the callback runs; otherwise a callback asking for the next ad would
    // be refused.
    SetCanCallToAd(true);
    if (callback) callback(true);
}

void AdController::FailedRewardedView() {
    auto callback = std::exchange(onCurrentRewardedViewed, {});
    SetCanCallToAd(true);
    if (callback) callback(false);
}

void AdController::SuccessInterstitialView() {
    auto callback = std::exchange(onCurrentInterstitialViewed, {});
    SetCanCallToAd(true);
    if (callback) callback();
}

// The callback takes no argument, so the caller cannot tell a failed interstitial from a watched
// one and simply carries on.
void AdController::FailedInterstitialView() {
    auto callback = std::exchange(onCurrentInterstitialViewed, {});
    SetCanCallToAd(true);
    if (callback) callback();
}

void AdController::OnRewardedAdLoadFailed(std::string, engine::AdErrorInfo) {
    FailedRewardedView();
}
void AdController::OnRewardedAdFailedToDisplay(std::string, engine::AdErrorInfo, engine::AdInfo) {
    FailedRewardedView();
}
// An ad closed with no reward reported before is answered false. If the reward came first, that
// request already has its answer and gets no second one.
void AdController::OnRewardedAdHidden(std::string, engine::AdInfo) {
    FailedRewardedView();
}
void AdController::OnRewardedAdReceivedReward(std::string, engine::AdInfo) {
    SuccessRewardedView();
}
void AdController::OnInterstitialLoadFailed(std::string, engine::AdErrorInfo) {
    FailedInterstitialView();
}
void AdController::OnInterstitialFailedToDisplay(std::string, engine::AdErrorInfo, engine::AdInfo) {
    FailedInterstitialView();
}
// Success is reported on closing, not on display, so the caller carries on once the ad is off the
// screen.
void AdController::OnInterstitialHidden(std::string, engine::AdInfo) {
    SuccessInterstitialView();
}

}  // namespace cubeshot
