#pragma once

#include <string>

namespace cubeshot {

/// Ad unit ids per platform, for an ad wrapper. Abstract: the selectors choose for the running
/// platform, or return a test id. No implementation ships with the game.
class TokenData {
public:
    virtual ~TokenData() = default;

    virtual std::string GetBannerID(bool testMode) const = 0;
    virtual std::string GetInterstitialID(bool testMode) const = 0;
    virtual std::string GetRewardedID(bool testMode) const = 0;

    std::string androidBannerID;
    std::string androidInterstitialID;
    std::string androidRewardedID;
    std::string iOSBannerID;
    std::string iOSInterstitialID;
    std::string iOSRewardedID;

protected:
    TokenData() = default;
    TokenData(const TokenData&) = default;
    TokenData& operator=(const TokenData&) = default;
};

}  // namespace cubeshot
