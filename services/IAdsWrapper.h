#pragma once

#include "framework/ISingleComponent.h"
#include "framework/OwnedEvent.h"

namespace cubeshot {

class ICustomAdsWrapper;

/// An ad wrapper hosted by `Advertisement`: one ad SDK behind banner, interstitial and rewarded
/// operations. Registered under IAdsWrapper (single instance). The game's own ad flow does not
/// use it (it goes through AdController); no implementation ships with the game.
class IAdsWrapper : public ISingleComponent {
public:
    /// Raised when the wrapper's SDK has finished initialising.
    OwnedEvent<IAdsWrapper> OnInitialized;

    /// The same wrapper seen as ICustomAdsWrapper.
    virtual ICustomAdsWrapper* CustomAPI() = 0;
    virtual bool IsInitialized() const = 0;
    /// True while an ad of this wrapper is on screen.
    virtual bool IsShowingAds() const = 0;
    virtual void CreatBanner(bool showImmediate) = 0;
    virtual void ShowBanner() = 0;
    virtual void CreatInterstitial(bool showImmediate) = 0;
    virtual void ShowInterstitial() = 0;
    virtual void CreatRewarded(bool showImmediate) = 0;
    virtual void ShowRewarded() = 0;

protected:
    /// For implementations: announces the end of initialisation.
    void RaiseOnInitialized() const { OnInitialized.Raise(); }
};

/// An ad wrapper with the SDK's own extras.
class ICustomAdsWrapper : public IAdsWrapper {
public:
    /// The wrapper seen as IAdsWrapper.
    virtual IAdsWrapper* GeneralAPI() = 0;
};

}  // namespace cubeshot
