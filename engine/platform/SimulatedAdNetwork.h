#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/platform/AdNetwork.h"

namespace engine {

/// How the simulated ad network behaves. Rates are chances in [0, 1]; times are seconds of
/// unscaled time (ads play on while the game is paused).
struct SimulatedAdSettings {
    /// Until this much time has passed the network is not initialised.
    float initializeDelay = 0.5f;
    /// How long loading one ad takes.
    float loadDelay = 1.0f;
    /// Chance that a load fails with a network error.
    float loadFailureRate = 0.0f;
    /// Chance that a load that did not fail finds an ad (otherwise: no fill).
    float fillRate = 1.0f;
    /// Wait before a failed load is tried again.
    float retryDelay = 3.0f;
    /// Chance that a shown ad fails to display.
    float displayFailureRate = 0.0f;
    /// How long an ad plays; a rewarded ad pays when it has played this long.
    float showDuration = 5.0f;
    /// True: a shown ad closes itself when it has played (headless). False: it stays on screen
    /// until `Close()` (the window's close button). The host's choice, so not among the fields.
    bool autoClose = true;
    /// Revenue of one impression, in US dollars.
    double impressionRevenue = 0.01;

    /// The configurable behaviour of the network (content may set it; `autoClose` is not listed).
    void Fields(FieldVisitor& v) {
        v.Field("initializeDelay", initializeDelay);
        v.Field("loadDelay", loadDelay);
        v.Field("loadFailureRate", loadFailureRate);
        v.Field("fillRate", fillRate);
        v.Field("retryDelay", retryDelay);
        v.Field("displayFailureRate", displayFailureRate);
        v.Field("showDuration", showDuration);
        v.Field("impressionRevenue", impressionRevenue);
    }
};

/// An ad network without a network: ads "load" after a delay, fill or fail by chance, and play
/// for a set time. Every chance is drawn from the world's seeded generator at a fixed point
/// (when a load ends, when a show starts), so a seeded run gives the same ads every time.
///
/// Time runs and events are delivered in the world's frame, after the routines. A rewarded ad
/// pays (reward event, then hidden event) only when it has played `showDuration`; closed
/// earlier it raises only its hidden event. After a show or a failed display the unit loads
/// again; after a failed load it retries after `retryDelay`. Logs each show, close and failure.
class SimulatedAdNetwork : public AdNetwork {
public:
    enum class AdKind { Interstitial, Rewarded, Banner };

    /// What is on screen, for the window's ad panel.
    struct ShownAd {
        AdKind kind = AdKind::Interstitial;
        std::string adUnitId;
        std::string placement;
        /// Seconds the ad has played.
        float elapsed = 0.0f;
        float duration = 0.0f;
        bool rewardEarned = false;
        float Remaining() const { return elapsed < duration ? duration - elapsed : 0.0f; }
    };

    SimulatedAdNetwork(World& world, SimulatedAdSettings settings = {});

    bool IsInitialized() const override { return initialized_; }
    bool IsShowingAd() const override { return shown_.has_value(); }

    void LoadInterstitial(const std::string& adUnitId) override { Load(adUnitId, AdKind::Interstitial); }
    void LoadRewardedAd(const std::string& adUnitId) override { Load(adUnitId, AdKind::Rewarded); }
    void LoadBanner(const std::string& adUnitId) override { Load(adUnitId, AdKind::Banner); }

    bool IsInterstitialReady(const std::string& adUnitId) const override {
        return IsReady(adUnitId, AdKind::Interstitial);
    }
    bool IsRewardedAdReady(const std::string& adUnitId) const override {
        return IsReady(adUnitId, AdKind::Rewarded);
    }

    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override {
        Show(adUnitId, placement, AdKind::Interstitial);
    }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override {
        Show(adUnitId, placement, AdKind::Rewarded);
    }

    /// The player closes the ad on screen; takes effect in the next frame. Nothing on screen:
    /// nothing happens.
    void Close();
    /// The ad on screen, if any.
    const std::optional<ShownAd>& CurrentAd() const { return shown_; }

    const SimulatedAdSettings& Settings() const { return settings_; }
    void SetSettings(const SimulatedAdSettings& settings) { settings_ = settings; }

    /// Advances the simulation by `seconds` (the frame calls it with the unscaled frame time).
    void Advance(float seconds);

    void AfterRoutines(float deltaTime) override;

private:
    enum class UnitStatus { Loading, Ready, WaitingToRetry, Shown };
    struct Unit {
        AdKind kind = AdKind::Interstitial;
        UnitStatus status = UnitStatus::Loading;
        float timer = 0.0f;  ///< seconds left in Loading or WaitingToRetry
    };
    using UnitKey = std::pair<std::string, AdKind>;

    void Load(const std::string& adUnitId, AdKind kind);
    bool IsReady(const std::string& adUnitId, AdKind kind) const;
    void Show(const std::string& adUnitId, const std::string& placement, AdKind kind);
    void FinishLoad(const std::string& adUnitId, Unit& unit);
    void StartShow();
    void EndShow();
    void Reload(const std::string& adUnitId, AdKind kind);
    bool Chance(float rate);
    AdInfo InfoOf(const std::string& adUnitId, const std::string& placement) const;
    void Post(std::function<void()> delivery) { pending_.push_back(std::move(delivery)); }

    World& world_;
    SimulatedAdSettings settings_;
    float sinceStart_ = 0.0f;
    bool initialized_ = false;
    std::map<UnitKey, Unit> units_;
    std::optional<ShownAd> shown_;
    bool displayPending_ = false;  ///< the shown ad has not yet displayed or failed
    bool closeRequested_ = false;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
