#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"

namespace cubeshot {

/// The three ad unit ids of the ad-mediation SDK, fixed per build. A configuration asset, so that
/// no id lives in code: each is a 16-character lowercase hexadecimal string.
class AdUnitIds : public engine::Asset {
public:
    void Fields(engine::FieldVisitor& v) {
        v.Field("bannerAdUnit", bannerAdUnit);
        v.Field("interstitialAdUnit", interstitialAdUnit);
        v.Field("rewardedAdUnit", rewardedAdUnit);
    }

    /// True when `id` has the form of an ad unit id.
    static bool IsWellFormed(const std::string& id);

    std::string bannerAdUnit;
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
};

}  // namespace cubeshot
