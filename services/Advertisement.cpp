/*
 * Registers the wrapper, then drives it in two ways: its initialisation event creates a banner,
 * and frame-counting routines create a banner or an interstitial when their time is up. Both
 * routines share one body and differ in the rate they read and the call they make.
 */
#include "services/Advertisement.h"

#include "engine/core/World.h"
#include "framework/MC.h"

namespace cubeshot {

void Advertisement::Awake() {
    MC::Instance().Add<IAdsWrapper>(adsWrapper_.Get(), SetMode::None);
    if (onStartInitBanner)
        if (auto* wrapper = adsWrapper_.Get())
            wrapper->OnInitialized.Subscribe(this, &Advertisement::OnWrapperInitialized);
    if (refreshRate) StartRoutine(RepeatRoutine(Repeat::Banner));
    if (invokeRepeatingInterstitial) StartRoutine(RepeatRoutine(Repeat::Interstitial));
}

void Advertisement::OnWrapperInitialized() {
    if (auto* wrapper = adsWrapper_.Get()) wrapper->CreatBanner(true);
}

engine::Routine Advertisement::RepeatRoutine(Repeat what) {
    // One loop stands for the routine that starts a fresh copy of itself after each round.
    for (;;) {
        float elapsed = 0.0f;
        for (;;) {
            // Waiting before the check makes every round suspend at least once, so even a rate of
            // 0 cannot loop without yielding.
            co_await engine::NextFrame{};
            const float rate = what == Repeat::Banner ? bannerRefreshRate : invokeRepeatingInterstitialRate;
            auto* wrapper = adsWrapper_.Get();
            if (wrapper == nullptr || !wrapper->IsShowingAds()) elapsed += GetWorld().GetTime().deltaTime();
            if (elapsed >= rate) break;
        }
        // A round that ends before initialisation creates nothing and counts from zero again.
        if (auto* wrapper = adsWrapper_.Get(); wrapper != nullptr && wrapper->IsInitialized()) {
            if (what == Repeat::Banner)
                wrapper->CreatBanner(true);
            else
                wrapper->CreatInterstitial(true);
        }
    }
}

}  // namespace cubeshot
