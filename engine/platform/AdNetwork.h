#pragma once

#include <string>

#include "engine/core/World.h"
#include "engine/platform/PlatformEvent.h"

namespace engine {

/// What the ad network tells about one shown (or failed) ad. The game ignores the details;
/// analytics and the log may read them.
struct AdInfo {
    std::string adUnitId;
    std::string placement;
    std::string networkName;
    /// Revenue of the impression in US dollars; 0 when none was paid.
    double revenue = 0.0;
};

/// Why an ad could not be loaded or shown.
struct AdErrorInfo {
    enum Code : int {
        kNoFill = 204,
        kNetworkError = -1000,
        kNotReady = -23,
        kAlreadyShowing = -24,
        kDisplay = -4205
    };
    int code = 0;
    std::string message;
};

/// The ad-mediation SDK as the game sees it: readiness by ad unit id, show with a placement, the
/// result events and the impression events. The SDK loads (and reloads after each show or
/// failure) the ads of every unit it was asked to load, by itself.
///
/// Events are delivered on the main thread during the world's frame, never inside the call
/// that caused them (`Show*` returns before any result arrives). Each shown ad ends with
/// exactly one hidden or display-failed event; a rewarded ad watched to the end raises its
/// reward event before its hidden event.
///
/// The host installs one implementation as a world system; components reach it with
/// `GetWorld().GetSystem<AdNetwork>()`. It outlives every scene object (the world destroys its
/// objects before its systems).
class AdNetwork : public WorldSystem {
public:
    ~AdNetwork() override = default;

    /// True once the SDK has finished initialising.
    virtual bool IsInitialized() const = 0;
    /// True while any ad of this network is on screen.
    virtual bool IsShowingAd() const = 0;

    /// Asks the SDK to keep an ad of each kind loaded for the unit.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void LoadBanner(const std::string& adUnitId) = 0;

    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;

    /// Shows the unit's loaded ad; the outcome arrives through the events.
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    // Result events: (ad unit id, details).
    PlatformEvent<AdNetwork, std::string, AdErrorInfo> OnRewardedAdLoadFailedEvent;
    PlatformEvent<AdNetwork, std::string, AdErrorInfo, AdInfo> OnRewardedAdFailedToDisplayEvent;
    PlatformEvent<AdNetwork, std::string, AdInfo> OnRewardedAdHiddenEvent;
    PlatformEvent<AdNetwork, std::string, AdInfo> OnRewardedAdReceivedRewardEvent;
    PlatformEvent<AdNetwork, std::string, AdErrorInfo> OnInterstitialLoadFailedEvent;
    PlatformEvent<AdNetwork, std::string, AdErrorInfo, AdInfo> OnInterstitialAdFailedToDisplayEvent;
    PlatformEvent<AdNetwork, std::string, AdInfo> OnInterstitialHiddenEvent;

    // Impression events.
    PlatformEvent<AdNetwork, std::string, AdInfo> OnInterstitialDisplayedEvent;
    PlatformEvent<AdNetwork, std::string, AdInfo> OnRewardedAdDisplayedEvent;
    PlatformEvent<AdNetwork, std::string, AdInfo> OnBannerAdLoadedEvent;
    PlatformEvent<AdNetwork, std::string, AdInfo> OnAdRevenuePaidEvent;

protected:
    /// Lets implementations raise the events above.
    template <class... Args, class... Values>
    static void Raise(const PlatformEvent<AdNetwork, Args...>& event, Values&&... values) {
        event.Raise(std::forward<Values>(values)...);
    }
};

}  // namespace engine
