/*
 * Checks the on-screen panel of the simulated ad network, from showing a rewarded ad to closing
 * it. The fixture loads one ad and counts the network's reward and hidden events; the tests show
 * that ad, step game time and click the panel's own close button through the pointer input.
 * Results are read after further steps from the counters, the labels and the panel's active flag.
 * The last test needs no world, as it calls the text function directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WorldFixture.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "services/SimulatedAdPanel.h"

namespace {

using namespace cubeshot;
using engine::SimulatedAdNetwork;

constexpr const char* kUnit = "2123456789abcdef";

class SimulatedAdPanelTest : public testing_support::WorldFixture {
protected:
    SimulatedAdPanelTest() {
        engine::Screen::Of(*world).SetSize(540, 960);
        engine::SimulatedAdSettings settings;
        settings.initializeDelay = 0.0f;
        settings.loadDelay = 0.1f;
        settings.showDuration = 2.0f;
        settings.autoClose = false;  // the window's network
        network = &world->AddSystem<SimulatedAdNetwork>(*world, settings);
        network->OnRewardedAdReceivedRewardEvent.Subscribe(
            [this](std::string, engine::AdInfo) { ++rewards; });
        network->OnRewardedAdHiddenEvent.Subscribe([this](std::string, engine::AdInfo) { ++hidden; });
        panel = world->CreateObject("Ads")->AddComponent<SimulatedAdPanel>();
        network->LoadRewardedAd(kUnit);
        // The load takes 0.1 s of game time, so 0.2 s has the ad ready before the test body runs.
        StepSeconds(0.2f);
    }
    // Clicks at the button's screen position rather than calling a handler, so the press takes the
    // same route as a real touch. Callers step two frames afterwards before they look at the
    // outcome.
    void ClickClose() {
        const engine::Vector2 at =
            panel->closeButton->GetSceneObject().GetComponent<engine::RectTransform>()->screenPosition();
        auto& pointer = engine::PointerInput::Of(*world);
        pointer.Press(0, at);
        pointer.Release(0, at);
    }
    std::string Countdown() const { return panel->countdownLabel->text(); }

    SimulatedAdNetwork* network = nullptr;
    SimulatedAdPanel* panel = nullptr;
    int rewards = 0;
    int hidden = 0;
};

TEST_F(SimulatedAdPanelTest, ThePanelCountsDownAndCloseBeforeTheEndForfeitsTheReward) {
    ASSERT_TRUE(panel->panel);
    EXPECT_FALSE(panel->panel->ActiveSelf());
    network->ShowRewardedAd(kUnit, "upgrade");
    StepFrames(2);
    EXPECT_TRUE(panel->panel->ActiveSelf());
    EXPECT_EQ(panel->titleLabel->text(), "Rewarded video");
    EXPECT_EQ(Countdown(), "Reward in 2");
    // With the two frames above, about 1.13 s of the 2 s have passed; the 0.87 s left are rounded
    // up to 1.
    StepSeconds(1.1f);
    EXPECT_EQ(Countdown(), "Reward in 1");
    ClickClose();
    StepFrames(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(panel->panel->ActiveSelf());
}

TEST_F(SimulatedAdPanelTest, AWatchedVideoPaysAndWaitsForTheCloseButton) {
    network->ShowRewardedAd(kUnit, "booster");
    StepSeconds(2.5f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Countdown(), "Reward earned");
    // Time alone must not hide the panel once the reward is paid, because `autoClose` is off.
    StepSeconds(5.0f);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(panel->panel->ActiveSelf());
    ClickClose();
    StepFrames(2);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(panel->panel->ActiveSelf());
}

/// The game's full-screen touch surface, under the panel.
class TouchSurface : public engine::ComponentOf<TouchSurface>, public engine::IPointerDownHandler {
public:
    void OnPointerDown(const engine::PointerEventData&) override { ++presses; }
    int presses = 0;
};

TEST_F(SimulatedAdPanelTest, WhileAnAdIsOnScreenNoTouchReachesTheGame) {
    auto* surface = world->CreateObject("Game surface");
    auto* rect = surface->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the surface over the whole 540 by
    // 960 screen, so both tap points lie on it.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    surface->AddComponent<engine::Canvas>();
    surface->AddComponent<engine::Image>();
    auto* touches = surface->AddComponent<TouchSurface>();
    auto& pointer = engine::PointerInput::Of(*world);
    const auto tap = [&](engine::Vector2 at) {
        pointer.Press(0, at);
        pointer.Release(0, at);
    };
    const engine::Vector2 middle{270.0f, 480.0f};
    const engine::Vector2 corner{10.0f, 950.0f};

    network->ShowRewardedAd(kUnit, "booster");
    StepFrames(2);
    tap(middle);
    tap(corner);
    EXPECT_EQ(touches->presses, 0);
    ClickClose();
    StepFrames(2);
    ASSERT_FALSE(panel->panel->ActiveSelf());
    // The same tap now arrives, which shows that the earlier zero came from the panel and not from
    // a surface that can't be hit. A total of 1 also means the click on the close button didn't
    // reach the game.
    tap(middle);
    EXPECT_EQ(touches->presses, 1);
}

TEST(SimulatedAdPanelTextTest, CountdownTexts) {
    // Remaining seconds round up, so 4.2 reads 5 and 0.01 still reads 1; only zero switches to the
    // closing text.
    EXPECT_EQ(SimulatedAdPanel::CountdownText(false, 4.2f, false), "Ad ends in 5");
    EXPECT_EQ(SimulatedAdPanel::CountdownText(false, 0.0f, false), "Ad over");
    EXPECT_EQ(SimulatedAdPanel::CountdownText(true, 0.01f, false), "Reward in 1");
    EXPECT_EQ(SimulatedAdPanel::CountdownText(true, 0.0f, true), "Reward earned");
}

}  // namespace
