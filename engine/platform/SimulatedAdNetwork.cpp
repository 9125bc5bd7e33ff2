/*
 * Runs ads as a state machine driven by frame time. A unit, keyed by id and kind, goes from
 * Loading to Ready, or to WaitingToRetry and back; showing it makes it Shown, and a closed or
 * failed show starts its loading again. Load, Show and Close only change state or queue a
 * callback, and Advance raises the events, so callers are not called back from within their own
 * call. One ad at a time can be on screen, held in `shown_`.
 */
#include "engine/platform/SimulatedAdNetwork.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

const char* KindName(SimulatedAdNetwork::AdKind kind) {
    switch (kind) {
        case SimulatedAdNetwork::AdKind::Interstitial:
            return "interstitial";
        case SimulatedAdNetwork::AdKind::Rewarded:
            return "rewarded";
        case SimulatedAdNetwork::AdKind::Banner:
            return "banner";
    }
    return "ad";
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(World& world, SimulatedAdSettings settings)
    : world_(world), settings_(settings) {}

void SimulatedAdNetwork::AfterRoutines(float) {
    Advance(world_.GetTime().unscaledDeltaTime());
}

bool SimulatedAdNetwork::Chance(float rate) {
    // One draw per chance whatever the rate, so changing a rate never shifts later draws.
    const float draw = world_.GetRandom().Value();
    // The ends are decided without the draw, so a rate of 0 never succeeds and a rate of 1 always
    // does, whatever the generator returns.
    if (rate <= 0.0f) return false;
    if (rate >= 1.0f) return true;
    return draw < rate;
}

AdInfo SimulatedAdNetwork::InfoOf(const std::string& adUnitId, const std::string& placement) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.placement = placement;
    info.networkName = "Simulated";
    return info;
}

void SimulatedAdNetwork::Load(const std::string& adUnitId, AdKind kind) {
    auto [it, added] = units_.try_emplace(UnitKey{adUnitId, kind});
    if (!added) return;  // the network keeps the unit loaded by itself from now on
    it->second.kind = kind;
    it->second.status = UnitStatus::Loading;
    it->second.timer = settings_.loadDelay;
}

bool SimulatedAdNetwork::IsReady(const std::string& adUnitId, AdKind kind) const {
    if (!initialized_) return false;
    const auto it = units_.find(UnitKey{adUnitId, kind});
    return it != units_.end() && it->second.status == UnitStatus::Ready;
}

void SimulatedAdNetwork::Show(const std::string& adUnitId, const std::string& placement, AdKind kind) {
    // Captures copies, since the posted callback runs in a later Advance, when the caller's
    // strings may be gone. A refused show leaves the unit's status alone, unlike a display
    // failure, which makes it load again.
    const auto fail = [this, adUnitId, placement, kind](AdErrorInfo error) {
        Log::Warning(fmt::format("Simulated {} ad failed to display: {}", KindName(kind), error.message));
        Post([this, adUnitId, placement, kind, error] {
            const AdInfo info = InfoOf(adUnitId, placement);
            if (kind == AdKind::Rewarded)
                Raise(OnRewardedAdFailedToDisplayEvent, adUnitId, error, info);
            else
                Raise(OnInterstitialAdFailedToDisplayEvent, adUnitId, error, info);
        });
    };
    if (shown_) {
        fail(AdErrorInfo{AdErrorInfo::kAlreadyShowing, "another ad is on screen"});
        return;
    }
    if (!IsReady(adUnitId, kind)) {
        fail(AdErrorInfo{AdErrorInfo::kNotReady, "no ad loaded"});
        return;
    }
    // IsReady has just found this key, so the lookup cannot add a unit.
    units_[UnitKey{adUnitId, kind}].status = UnitStatus::Shown;
    shown_ = ShownAd{kind, adUnitId, placement, 0.0f, settings_.showDuration, false};
    displayPending_ = true;
    // Drops a request left over from an ad that was closed before it appeared and then failed to
    // display.
    closeRequested_ = false;
}

void SimulatedAdNetwork::Close() {
    if (shown_) closeRequested_ = true;
}

void SimulatedAdNetwork::Reload(const std::string& adUnitId, AdKind kind) {
    Unit& unit = units_[UnitKey{adUnitId, kind}];
    unit.kind = kind;
    unit.status = UnitStatus::Loading;
    unit.timer = settings_.loadDelay;
}

void SimulatedAdNetwork::FinishLoad(const std::string& adUnitId, Unit& unit) {
    // Both chances are drawn before either is looked at, so each finished load uses two draws
    // whether it fails or not.
    const bool networkError = Chance(settings_.loadFailureRate);
    const bool filled = Chance(settings_.fillRate);
    if (!networkError && filled) {
        unit.status = UnitStatus::Ready;
        // Only banners announce a successful load; for the other kinds the caller asks whether the
        // ad is ready.
        if (unit.kind == AdKind::Banner) Raise(OnBannerAdLoadedEvent, adUnitId, InfoOf(adUnitId, {}));
        return;
    }
    // The new state is in place before any event goes out, so a handler that queries or loads this
    // unit sees the retry already under way.
    unit.status = UnitStatus::WaitingToRetry;
    unit.timer = settings_.retryDelay;
    const AdErrorInfo error = networkError ? AdErrorInfo{AdErrorInfo::kNetworkError, "network error"}
                                           : AdErrorInfo{AdErrorInfo::kNoFill, "no fill"};
    switch (unit.kind) {
        case AdKind::Rewarded:
            Raise(OnRewardedAdLoadFailedEvent, adUnitId, error);
            break;
        case AdKind::Interstitial:
            Raise(OnInterstitialLoadFailedEvent, adUnitId, error);
            break;
        case AdKind::Banner:
            break;
    }
}

void SimulatedAdNetwork::StartShow() {
    displayPending_ = false;
    // A copy, because the failure path resets `shown_` and still needs the id and placement for
    // its event.
    const ShownAd ad = *shown_;
    const AdInfo info = InfoOf(ad.adUnitId, ad.placement);
    if (Chance(settings_.displayFailureRate)) {
        Log::Warning(fmt::format("Simulated {} ad failed to display: display error", KindName(ad.kind)));
        // The screen is freed before the event is raised, so a handler can show another ready ad
        // at once instead of being refused as already showing.
        shown_.reset();
        Reload(ad.adUnitId, ad.kind);
        const AdErrorInfo error{AdErrorInfo::kDisplay, "display error"};
        if (ad.kind == AdKind::Rewarded)
            Raise(OnRewardedAdFailedToDisplayEvent, ad.adUnitId, error, info);
        else
            Raise(OnInterstitialAdFailedToDisplayEvent, ad.adUnitId, error, info);
        return;
    }
    Log::Info(fmt::format("Simulated {} ad shown, placement \"{}\"", KindName(ad.kind), ad.placement));
    // Only the revenue event carries the amount; the displayed event gets the plain info.
    AdInfo paid = info;
    paid.revenue = settings_.impressionRevenue;
    if (ad.kind == AdKind::Rewarded)
        Raise(OnRewardedAdDisplayedEvent, ad.adUnitId, info);
    else
        Raise(OnInterstitialDisplayedEvent, ad.adUnitId, info);
    Raise(OnAdRevenuePaidEvent, ad.adUnitId, paid);
}

void SimulatedAdNetwork::EndShow() {
    const ShownAd ad = *shown_;
    shown_.reset();
    closeRequested_ = false;
    Log::Info(fmt::format("Simulated {} ad closed{}", KindName(ad.kind),
                          ad.kind == AdKind::Rewarded && !ad.rewardEarned ? " before its end" : ""));
    // Reloading comes before the hidden event, so its handler finds this unit loading and not
    // ready.
    Reload(ad.adUnitId, ad.kind);
    const AdInfo info = InfoOf(ad.adUnitId, ad.placement);
    if (ad.kind == AdKind::Rewarded)
        Raise(OnRewardedAdHiddenEvent, ad.adUnitId, info);
    else
        Raise(OnInterstitialHiddenEvent, ad.adUnitId, info);
}

void SimulatedAdNetwork::Advance(float seconds) {
    // Results of the calls made since the last frame come first, in the order of the calls.
    auto deliveries = std::move(pending_);
    // A moved-from vector has no guaranteed contents, so it is cleared. Callbacks posted by the
    // handlers below then wait for the next Advance.
    pending_.clear();
    for (auto& deliver : deliveries) deliver();

    // Units may be requested earlier, but their timers stand still until this passes. The frame
    // that completes the delay counts in full for loads: with the default delays and 0.25 s
    // frames, initialisation comes in the second frame and a unit requested at the start finishes
    // loading in the fifth.
    if (!initialized_) {
        sinceStart_ += seconds;
        if (sinceStart_ < settings_.initializeDelay) return;
        initialized_ = true;
    }

    const auto timing = [](const auto& entry) {
        return entry.second.status == UnitStatus::Loading ||
               entry.second.status == UnitStatus::WaitingToRetry;
    };
    // Handlers may call Load or Show: walk a snapshot of the keys so the map may grow. Most frames
    // no unit is loading, and those take no snapshot (nothing allocated).
    std::vector<UnitKey> keys;
    if (std::any_of(units_.begin(), units_.end(), timing)) {
        keys.reserve(units_.size());
        for (const auto& entry : units_) keys.push_back(entry.first);
    }
    for (const UnitKey& key : keys) {
        auto it = units_.find(key);
        if (it == units_.end()) continue;
        Unit& unit = it->second;
        // Tested again because the snapshot holds every unit, and a handler run earlier in this
        // loop may have changed this one.
        if (unit.status != UnitStatus::Loading && unit.status != UnitStatus::WaitingToRetry) continue;
        unit.timer -= seconds;
        if (unit.timer > 0.0f) continue;
        // A retry goes through a full load again, and time past the end of the wait is not carried
        // over: with the default delays the next result comes about 4 seconds after the failure.
        if (unit.status == UnitStatus::WaitingToRetry) {
            unit.status = UnitStatus::Loading;
            unit.timer = settings_.loadDelay;
            continue;
        }
        FinishLoad(key.first, unit);
    }

    if (!shown_) return;
    if (displayPending_) {
        StartShow();  // the ad appears in the frame after the show call; it plays from the next
        return;
    }
    shown_->elapsed += seconds;
    // A close request beats the reward: closed at 4.9 of 5 seconds, the ad pays nothing even if
    // this frame takes it to 5.1.
    if (shown_->kind == AdKind::Rewarded && !shown_->rewardEarned && !closeRequested_ &&
        shown_->elapsed >= shown_->duration) {
        // Set before the event so that the reward is paid once per show.
        shown_->rewardEarned = true;
        Raise(OnRewardedAdReceivedRewardEvent, shown_->adUnitId, InfoOf(shown_->adUnitId, shown_->placement));
        if (!shown_) return;
    }
    // A Close made by the reward handler takes effect here, in the same frame. Without `autoClose`
    // the ad stays up past its duration, already paid, until it is closed.
    if (closeRequested_ || (settings_.autoClose && shown_->elapsed >= shown_->duration)) EndShow();
}

}  // namespace engine
