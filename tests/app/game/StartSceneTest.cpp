#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TempFolder.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/Label.h"
#include "framework/MC.h"
#include "game/progression/Tutorial.h"
#include "services/AdController.h"

namespace {

using namespace cubeshot;

// The start scene's ad controller, with the host's simulated network, as the game runs it.
TEST(StartSceneTest, TheStartScenesAdControllerPaysARewardedVideoAfterItsTime) {
    testing_support::TempFolder data;
    GameBootstrap game(
        {7, data.Path().string(), (std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content").string()});
    ASSERT_NE(game.World().GetSystem<engine::Haptics>(), nullptr);
    ASSERT_TRUE(game.LoadScene(GameBootstrap::kStartScene));
    const auto step = [&](float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) game.World().Step(1.0f / 60.0f);
    };
    step(0.1f);
    AdController* controller = nullptr;
    ASSERT_TRUE(MC::Instance().GetSingleComponent<AdController>(nullptr, controller, false));
    controller->Setup();
    EXPECT_TRUE(AdUnitIds::IsWellFormed(controller->rewardedAdUnit()));
    EXPECT_TRUE(AdUnitIds::IsWellFormed(controller->interstitialAdUnit()));
    EXPECT_TRUE(AdUnitIds::IsWellFormed(controller->bannerAdUnit()));

    const auto& settings = game.Ads().Settings();
    step(settings.initializeDelay + settings.loadDelay + 0.1f);
    ASSERT_TRUE(controller->IsRewardedAdReady());
    std::vector<bool> answers;
    controller->TryShowRewarded(RewardedViewed::Unguarded([&](bool earned) { answers.push_back(earned); }),
                                AdController::kUpgradePlacement);
    step(settings.showDuration - 0.5f);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(game.Ads().CurrentAd().has_value());
    EXPECT_EQ(game.Ads().CurrentAd()->placement, "upgrade");
    step(1.0f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(game.Ads().IsShowingAd());
}

TEST(StartSceneTest, TheStartSceneCarriesTheTutorialWithItsHiddenHint) {
    testing_support::TempFolder data;
    GameBootstrap game(
        {7, data.Path().string(), (std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content").string()});
    ASSERT_TRUE(game.LoadScene(GameBootstrap::kStartScene));
    game.World().Step(1.0f / 60.0f);
    Tutorial* tutorial = nullptr;
    ASSERT_TRUE(MC::Instance().GetSingleComponent<Tutorial>(nullptr, tutorial, false));
    const engine::SceneObject* hint = tutorial->hintUi.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_NE(hint->GetComponentInChildren<engine::Label>(true), nullptr);
}

}  // namespace
