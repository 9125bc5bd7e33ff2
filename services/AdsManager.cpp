#include "services/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/AdNetwork.h"

namespace cubeshot {

engine::AdNetwork* AdsManager::Network() const {
    if (!HasWorld()) return nullptr;
    return GetWorld().GetSystem<engine::AdNetwork>();
}

bool AdsManager::IsAdsInitialized() const {
    const auto* network = Network();
    return network != nullptr && network->IsInitialized();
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
