#pragma once

#include <string>

#include "engine/platform/AdNetwork.h"

namespace testing_support {

/// An ad network whose one rewarded ad is ready while `ready` and ends when the test says so.
/// Link the game library to use it with the game's AdController.
class ScriptedAdNetwork final : public engine::AdNetwork {
public:
    bool IsInitialized() const override { return true; }
    bool IsShowingAd() const override { return showing; }
    void LoadInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    void LoadBanner(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    bool IsRewardedAdReady(const std::string&) const override { return ready && !showing; }
    void ShowInterstitial(const std::string&, const std::string&) override {}
    void ShowRewardedAd(const std::string& unit, const std::string& shownPlacement) override {
        showing = true;
        unitId = unit;
        placement = shownPlacement;
        ++shown;
    }
    /// Ends the ad on screen: watched to the end (the reward, then the close) or closed early.
    void Finish(bool watched) {
        showing = false;
        if (watched) Raise(OnRewardedAdReceivedRewardEvent, unitId, engine::AdInfo{});
        Raise(OnRewardedAdHiddenEvent, unitId, engine::AdInfo{});
    }

    bool ready = true;
    bool showing = false;
    int shown = 0;
    std::string unitId;
    std::string placement;
};

}  // namespace testing_support
