/*
 * Passes load and show requests for the configured units to the world's ad network, which is
 * looked up afresh on each call, so no pointer is held between calls. Start requests the loads;
 * the show methods pick the unit and add the caller's placement. Without a network or the unit
 * ids, these requests quietly do nothing.
 */
#include "services/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/SimulatedAdNetwork.h"

namespace cubeshot {

engine::AdNetwork* AdsManager::Network() const {
    if (!HasWorld()) return nullptr;
    return GetWorld().GetSystem<engine::AdNetwork>();
}

bool AdsManager::IsAdsInitialized() const {
    const auto* network = Network();
    return network != nullptr && network->IsInitialized();
}

void AdsManager::Awake() {
    if (!simulation || !HasWorld()) return;
    auto* network = GetWorld().GetSystem<engine::SimulatedAdNetwork>();
    if (network == nullptr) return;
    engine::SimulatedAdSettings settings = simulation->settings;
    // The host's current autoClose is kept; the other settings come from the asset, whose own
    // autoClose is ignored.
    settings.autoClose = network->Settings().autoClose;
    network->SetSettings(settings);
}

void AdsManager::Start() {
    auto* network = Network();
    if (network == nullptr || !adUnitIds) return;
    network->LoadInterstitial(adUnitIds->interstitialAdUnit);
    network->LoadRewardedAd(adUnitIds->rewardedAdUnit);
    network->LoadBanner(adUnitIds->bannerAdUnit);
}

void AdsManager::ShowInterstitial(const std::string& placement) {
    if (auto* network = Network(); network != nullptr && adUnitIds)
        network->ShowInterstitial(adUnitIds->interstitialAdUnit, placement);
}

void AdsManager::ShowRewardedAd(const std::string& placement) {
    if (auto* network = Network(); network != nullptr && adUnitIds)
        network->ShowRewardedAd(adUnitIds->rewardedAdUnit, placement);
}

}  // namespace cubeshot
