#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/IAdsWrapper.h"

namespace cubeshot {

/// Hosts an ad wrapper: registers it under IAdsWrapper (mode None) when created, and on request
/// creates a banner once the wrapper is initialised, refreshes it and offers an interstitial on
/// fixed timers. Timers count frame time only while no ad is on screen and end with the
/// component's object.
class Advertisement : public engine::ComponentOf<Advertisement> {
public:
    /// The hosted wrapper; configured, never assigned by code.
    const engine::Ref<IAdsWrapper>& AdsWrapper() const { return adsWrapper_; }

    void Awake() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("refreshRate", refreshRate);
        v.Field("bannerRefreshRate", bannerRefreshRate);
        v.Field("onStartInitBanner", onStartInitBanner);
        v.Field("invokeRepeatingInterstitial", invokeRepeatingInterstitial);
        v.Field("invokeRepeatingInterstitialRate", invokeRepeatingInterstitialRate);
        v.Field("AdsWrapper", adsWrapper_);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    /// Runs the banner refresh routine.
    bool refreshRate = false;
    /// Seconds between banner refreshes.
    float bannerRefreshRate = 15.0f;
    /// Creates a banner as soon as the wrapper reports that it is initialised.
    bool onStartInitBanner = false;
    /// Runs the repeating interstitial routine.
    bool invokeRepeatingInterstitial = false;
    /// Seconds between interstitials.
    float invokeRepeatingInterstitialRate = 60.0f;

private:
    enum class Repeat { Banner, Interstitial };
    /// Counts `rate` seconds of frames without an ad on screen, then creates the ad (when the
    /// wrapper is initialised) and starts again.
    engine::Routine RepeatRoutine(Repeat what);
    void OnWrapperInitialized();

    engine::Ref<IAdsWrapper> adsWrapper_;
};

}  // namespace cubeshot
