/*
 * Checks when an Advertisement component creates banners and interstitials, with a fake wrapper
 * that only counts the calls. Each test writes a scene file with its options, loads it through the
 * content library, attaches the object to the world and then moves time or the fake's flags. The
 * component is thus tested together with the reading of its fields and of its reference to the
 * wrapper.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "TempFolder.h"
#include "WorldFixture.h"
#include "engine/content/ContentLibrary.h"
#include "framework/MC.h"
#include "services/Advertisement.h"
#include "services/ServicesContent.h"

namespace {

using namespace cubeshot;

// Serves as both the general and the custom API, so calls through either one reach the same
// counters.
class FakeAdsWrapper : public engine::ComponentOf<FakeAdsWrapper>, public ICustomAdsWrapper {
public:
    ICustomAdsWrapper* CustomAPI() override { return this; }
    IAdsWrapper* GeneralAPI() override { return this; }
    bool IsInitialized() const override { return initialized; }
    bool IsShowingAds() const override { return showing; }
    void CreatBanner(bool) override { ++banners; }
    void ShowBanner() override {}
    void CreatInterstitial(bool) override { ++interstitials; }
    void ShowInterstitial() override {}
    void CreatRewarded(bool) override {}
    void ShowRewarded() override {}
    // Empty because a scene sets nothing on the fake; tests change its members directly.
    void Fields(engine::FieldVisitor&) {}
    void FinishInitialising() {
        // The flag is set before the event, so a listener that asks IsInitialized() sees true.
        initialized = true;
        RaiseOnInitialized();
    }

    bool initialized = false;
    bool showing = false;
    int banners = 0;
    int interstitials = 0;
};

class AdvertisementTest : public testing_support::WorldFixture {
protected:
    AdvertisementTest() { MC::ResetInstance(); }
    ~AdvertisementTest() override {
        world.reset();
        MC::ResetInstance();
    }

    /// An advertisement with `fields`, hosting a fake wrapper, read from a scene file.
    FakeAdsWrapper& Build(const std::string& fields) {
        // The reference 1 points at the fake's id 1 in the same object. The text follows a comma
        // inside the JSON object, so it must hold at least one field and no trailing comma.
        content_test::WriteContent(folder.Path(), "scenes/Ads.json",
                                   R"({"objects": [{"name": "Ads", "components": [
            {"type": "FakeAdsWrapper", "id": 1},
            {"type": "Advertisement", "fields": {"AdsWrapper": {"ref": 1}, )" +
                                       fields + "}}]}]}");
        engine::ContentLibrary content(folder.Path());
        RegisterServicesContent(content.Types());
        content.Types().RegisterComponent<FakeAdsWrapper>("FakeAdsWrapper");
        auto built = content.BuildScene("Ads");
        // An ASSERT cannot be used here, since it returns without a value and Build returns a
        // reference.
        EXPECT_TRUE(built) << built.Error();
        auto* object = world->Attach(std::move(built.Value()[0]));
        wrapper = object->GetComponent<FakeAdsWrapper>();
        EXPECT_NE(wrapper, nullptr);
        return *wrapper;
    }
    IAdsWrapper* Registered() {
        IAdsWrapper* found = nullptr;
        MC::Instance().GetSingleComponent<IAdsWrapper>(nullptr, found, false);
        return found;
    }

    testing_support::TempFolder folder;
    FakeAdsWrapper* wrapper = nullptr;
};

TEST_F(AdvertisementTest, WithEveryOptionOffItOnlyRegistersTheWrapper) {
    auto& fake =
        Build(R"("refreshRate": false, "onStartInitBanner": false, "invokeRepeatingInterstitial": false)");
    EXPECT_EQ(Registered(), &fake);
    // With the start banner off there is no reason to wait for the wrapper, so nothing is
    // subscribed.
    EXPECT_EQ(fake.OnInitialized.ListenerCount(), 0u);
    fake.FinishInitialising();
    StepSeconds(120.0f);
    EXPECT_EQ(fake.banners, 0);
    EXPECT_EQ(fake.interstitials, 0);
}

TEST_F(AdvertisementTest, ABannerIsCreatedWhenTheWrapperIsInitialisedAndRefreshedOnItsTimer) {
    auto& fake = Build(R"("refreshRate": true, "bannerRefreshRate": 2, "onStartInitBanner": true)");
    // The refresh at 2 seconds falls into this step and finds the wrapper not initialised. It must
    // skip that turn, yet keep running for the one at 4 seconds.
    StepSeconds(2.5f);
    EXPECT_EQ(fake.banners, 0);  // not initialised: the refresh skips
    fake.FinishInitialising();
    EXPECT_EQ(fake.banners, 1);
    StepSeconds(2.0f);  // the refresh at 4 s
    EXPECT_EQ(fake.banners, 2);
}

TEST_F(AdvertisementTest, TimersDoNotRunWhileAnAdIsOnScreen) {
    auto& fake = Build(R"("refreshRate": true, "bannerRefreshRate": 2, "invokeRepeatingInterstitial": true,
                           "invokeRepeatingInterstitialRate": 3)");
    // Set directly, without the event, so the counts below can come only from the timers.
    fake.initialized = true;
    fake.showing = true;
    StepSeconds(30.0f);
    EXPECT_EQ(fake.banners, 0);
    EXPECT_EQ(fake.interstitials, 0);
    fake.showing = false;
    // Room for one banner period of 2 seconds and one interstitial period of 3, but not for a
    // second of either. Turns missed during the 30 seconds must not be made up.
    StepSeconds(3.1f);
    EXPECT_EQ(fake.banners, 1);
    EXPECT_EQ(fake.interstitials, 1);
}

}  // namespace
