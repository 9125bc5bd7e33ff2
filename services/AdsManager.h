#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "services/AdUnitIds.h"
#include "services/SimulatedAdConfig.h"

namespace engine {
class AdNetwork;
}

namespace cubeshot {

/// The ad-mediation SDK's integration component: it asks the host's ad network (a world
/// system) to keep the configured units loaded, and shows their ads with a placement.
/// Without an ad network in the world it reports the ads as not initialised. When the host's
/// network is the simulated one, `simulation` (if configured) sets its behaviour on creation.
class AdsManager : public engine::ComponentOf<AdsManager> {
public:
    /// True once the ad network has been initialised.
    bool IsAdsInitialized() const;
    /// Shows the interstitial unit's ad; the result arrives through the network's events.
    void ShowInterstitial(const std::string& placement);
    /// Shows the rewarded unit's ad, with no callback of its own.
    void ShowRewardedAd(const std::string& placement);

    /// The host's ad network, or null when the host installed none. Valid within the call.
    engine::AdNetwork* Network() const;

    void Awake() override;
    void Start() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("adUnitIds", adUnitIds);
        v.Field("simulation", simulation);
    }

    std::shared_ptr<AdUnitIds> adUnitIds;
    /// The simulated network's behaviour; none: the host's defaults.
    std::shared_ptr<SimulatedAdConfig> simulation;
};

}  // namespace cubeshot
