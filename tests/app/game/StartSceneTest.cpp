/*
 * Loads the start scene through GameBootstrap, with the source tree's content folder and a
 * temporary data folder, and checks it as a running game. Each test loads the scene and steps the
 * world by 1/60 s before it looks up a component through MC. One test follows a rewarded video
 * from loading to its answer. The other two look at the tutorial's hint, first hidden and then
 * shown above a touch surface that has to receive the press.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TempFolder.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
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
    // Runs whole 1/60 s frames until the asked time is covered, so step(0.1f) is about six frames
    // and the world never sees one long jump.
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
    // The wait adds the delays for initialising and loading; the extra 0.1 s, about six frames,
    // makes up for time only moving in whole frames.
    step(settings.initializeDelay + settings.loadDelay + 0.1f);
    ASSERT_TRUE(controller->IsRewardedAdReady());
    // Collects the answers instead of keeping the last one, so a second call or a false one would
    // spoil the comparison with a single true.
    std::vector<bool> answers;
    controller->TryShowRewarded(RewardedViewed::Unguarded([&](bool earned) { answers.push_back(earned); }),
                                AdController::kUpgradePlacement);
    // Half a second before the video's end the ad is still current and has paid nothing. The 1.0 s
    // step below then ends half a second past it.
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
    // The hint was just found inactive, so its label has to be looked up inside a hidden
    // hierarchy.
    EXPECT_NE(hint->GetComponentInChildren<engine::Label>(true), nullptr);
}

/// The level's full-screen touch surface, under the hint.
class TouchSurface : public engine::ComponentOf<TouchSurface>, public engine::IPointerDownHandler {
public:
    // A count rather than a flag lets the test tell one delivery from two.
    void OnPointerDown(const engine::PointerEventData&) override { ++presses; }
    int presses = 0;
};

// The first shot completes the tutorial: a press on the shown hint must reach the touch surface.
TEST(StartSceneTest, APressOnTheShownHintReachesTheGameBelow) {
    testing_support::TempFolder data;
    GameBootstrap game(
        {7, data.Path().string(), (std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content").string()});
    // Set before the scene loads, so the positions read later belong to a screen of known size.
    engine::Screen::Of(game.World()).SetSize(540, 960);
    ASSERT_TRUE(game.LoadScene(GameBootstrap::kStartScene));
    game.World().Step(1.0f / 60.0f);
    Tutorial* tutorial = nullptr;
    ASSERT_TRUE(MC::Instance().GetSingleComponent<Tutorial>(nullptr, tutorial, false));
    auto* surface = game.World().CreateObject("Touch surface");
    auto* rect = surface->AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with a zero size delta stretch the surface over the whole
    // screen, so the hint's position lies on it wherever the hint is placed.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    surface->AddComponent<engine::Canvas>();
    surface->AddComponent<engine::Image>();
    auto* touches = surface->AddComponent<TouchSurface>();

    engine::LogCapture log(false);  // no bus in the bare start scene: Setup logs its lookup
    // The tutorial is armed when play starts: the play screen, not the menu's tap-to-play area,
    // lies over the level then.
    cubeshot::GameEventSystem* bus = nullptr;
    ASSERT_TRUE(MC::Instance().GetSingleComponent(nullptr, bus, false));
    bus->HandleChangeGameState(cubeshot::GameState::Game);
    tutorial->Setup();
    game.World().Step(1.0f / 60.0f);
    ASSERT_TRUE(tutorial->hintUi->ActiveInHierarchy());
    // Read after the frame that follows Setup, once the hint is known to be active.
    const engine::Vector2 onHint = tutorial->hintUi->GetComponent<engine::RectTransform>()->screenPosition();
    auto& pointer = engine::PointerInput::Of(game.World());
    // No frame runs between the press and the check, so the delivery has to happen within these
    // two calls.
    pointer.Press(0, onHint);
    pointer.Release(0, onHint);
    EXPECT_EQ(touches->presses, 1);
}

}  // namespace
