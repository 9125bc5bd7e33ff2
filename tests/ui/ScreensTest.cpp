/*
 * Drives the game's screens through the event bus: a state change makes ScreensController replace
 * the current screen with a fresh copy of the matching template under the overlay, and clicks on
 * that screen come back over the bus. The fixture builds minimal templates below an inactive
 * parent, with fakes in place of the shop and the reward buttons. A replaced screen is switched
 * off at once but destroyed at the frame's end, so tests step time before they count live objects
 * or listeners. The restart test adds a simulated ad network on top, to see whether an
 * interstitial holds back the restart click.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/LevelsDb.h"
#include "persistence/PlayerDb.h"
#include "services/AdController.h"
#include "ui/GameScreen.h"
#include "ui/LoseScreen.h"
#include "ui/MainMenuScreen.h"
#include "ui/OverlayController.h"
#include "ui/ScreensController.h"
#include "ui/WinScreen.h"

namespace {

using namespace cubeshot;

/// Stands for the upgrade shop in the main menu's slot.
class FakeShop : public engine::ComponentOf<FakeShop>, public IUpgradeViewController {
public:
    void Setup() override { ++setups; }
    // Static because each menu brings its own copy of the fake, and the count has to span them;
    // the fixture sets it back to 0 for every test.
    static inline int setups = 0;
};

/// Stands for the reward buttons in a result screen's slot: `Choose` reports the reward taken.
class FakeResultButtons : public engine::ComponentOf<FakeResultButtons>, public IResultButtonsController {
public:
    void Setup(const AvailableRewardedTypes& data) override {
        ++setups;
        offered = data;
    }
    // Handed to a real event, so a later Choose runs the screen's callback within the same call,
    // without a frame step.
    engine::EventToken SubscribeButtonClickedWithReward(std::function<void(RewardedType)> callback) override {
        return clicked.Subscribe(std::move(callback));
    }
    void UnsubscribeButtonClickedWithReward(engine::EventToken token) override { clicked.Unsubscribe(token); }
    void Choose(RewardedType type) { clicked.Raise(type); }

    engine::Event<RewardedType> clicked;
    int setups = 0;
    AvailableRewardedTypes offered;
};

class ScreensTest : public testing_support::GameFixture {
protected:
    ScreensTest() {
        FakeShop::setups = 0;
        // Collects the clicks in the order sent; a restart click held back by an ad shows up here
        // as an empty list.
        bus->InputClickCallback.Subscribe([this](ClickType click) { clicks.push_back(click); });
        auto* overlayObject = world->CreateObject("Overlay");
        overlayObject->AddComponent<engine::RectTransform>();
        overlayObject->AddComponent<engine::Canvas>();
        overlay = overlayObject->AddComponent<OverlayController>();
        templates = world->CreateObject("Templates");
        // Everything below this object is inactive, so templates neither run as screens nor appear
        // in Live or FindLive.
        templates->SetActive(false);
        config = std::make_shared<ScreensConfig>();
        // The order matters to the tests: one edits index 0 as the menu and another erases index 1
        // as the game screen.
        config->screensTemplates = {MenuTemplate(), GameTemplate(), WinTemplate(), LoseTemplate()};
        controller = world->CreateObject("Screens")->AddComponent<ScreensController>();
        controller->screensConfig = config;
        controller->Setup();
    }

    engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
        auto* object = world->CreateObject(name, &parent->GetTransform());
        object->AddComponent<engine::RectTransform>();
        return object;
    }
    // Picks the label field at compile time, as ClipView names it differently from the currency
    // counters. A MultiplierCurrencyArea also needs its multiplierText, which is left to the
    // caller.
    template <class T>
    T* Counter(engine::SceneObject* parent, const char* name) {
        auto* object = Child(parent, name);
        auto* label = object->AddComponent<engine::Label>();
        auto* counter = object->AddComponent<T>();
        if constexpr (std::is_same_v<T, ClipView>) {
            counter->currentClipAmountText = label;
        } else {
            counter->currencyText = label;
        }
        return counter;
    }
    engine::Button* ButtonIn(engine::SceneObject* parent, const char* name) {
        auto* object = Child(parent, name);
        object->AddComponent<engine::Image>();
        return object->AddComponent<engine::Button>();
    }
    BaseScreen* MenuTemplate() {
        auto* root = Child(templates, "MainMenu");
        auto* screen = root->AddComponent<MainMenuScreen>();
        screen->wallet = Counter<CurrencyArea>(root, "Wallet");
        screen->clipView = Counter<ClipView>(root, "Clip");
        screen->playButtons = {ButtonIn(root, "Play")};
        // The shop is not assigned to a field of the screen: the screen has to find it by itself.
        Child(root, "Shop")->AddComponent<FakeShop>();
        return screen;
    }
    // The four booster displays are made beside the screen root, not below it, so a copy of the
    // screen does not contain them; the tests pass them to the Boost calls themselves.
    BaseScreen* GameTemplate() {
        auto* root = Child(templates, "Game");
        auto* screen = root->AddComponent<GameScreen>();
        auto* hud = Child(root, "Safe");
        screen->wallet = Counter<CurrencyArea>(hud, "Wallet");
        screen->clipView = Counter<ClipView>(hud, "Clip");
        screen->restartButton = ButtonIn(hud, "Restart");
        // The boosters' display templates.
        boostClip = Counter<ClipView>(templates, "BoostClip");
        boostAmount = Counter<CurrencyArea>(templates, "BoostAmount");
        infinityClip = Counter<ClipView>(templates, "InfinityClip");
        boostWallet = Counter<MultiplierCurrencyArea>(templates, "BoostWallet");
        boostWallet->multiplierText =
            Child(&boostWallet->GetSceneObject(), "x")->AddComponent<engine::Label>();
        return screen;
    }
    // Builds the parts that win and lose have in common; the fake buttons are a child that no
    // field points to.
    void ResultParts(engine::SceneObject* root, ResultScreen* screen) {
        screen->raysTransform = &Child(root, "Rays")->GetTransform();
        screen->wallet = Counter<CurrencyArea>(root, "Wallet");
        screen->levelResult = Counter<CurrencyArea>(root, "Earnings");
        Child(root, "Buttons")->AddComponent<FakeResultButtons>();
    }
    BaseScreen* WinTemplate() {
        auto* root = Child(templates, "Win");
        auto* screen = root->AddComponent<WinScreen>();
        ResultParts(root, screen);
        screen->levelText = Child(root, "Title")->AddComponent<engine::Label>();
        screen->confettiAnimation = Child(root, "Confetti")->AddComponent<ConfettiAnimation>();
        screen->availableRewardedTypesData.emplace(
            RewardedRank::Simple,
            std::vector{RewardedType::RewardMultiplierX3, RewardedType::RewardMultiplierX5});
        // Both rewards and None lead to the same click, so the win screen goes to the menu with or
        // without a reward.
        for (auto type :
             {RewardedType::None, RewardedType::RewardMultiplierX3, RewardedType::RewardMultiplierX5})
            screen->screenCloseClickEventTypeByRewardType.emplace(type, ClickType::GoToMainMenu);
        return screen;
    }
    BaseScreen* LoseTemplate() {
        auto* root = Child(templates, "Lose");
        auto* screen = root->AddComponent<LoseScreen>();
        ResultParts(root, screen);
        screen->availableRewardedTypesData.emplace(RewardedRank::Simple,
                                                   std::vector{RewardedType::FillTheClip});
        // Maps None and FillTheClip alone; the test of an unmapped reward relies on
        // RewardMultiplierX3 having no entry.
        screen->screenCloseClickEventTypeByRewardType.emplace(RewardedType::None, ClickType::GoToMainMenu);
        screen->screenCloseClickEventTypeByRewardType.emplace(RewardedType::FillTheClip,
                                                              ClickType::ContinueLevel);
        return screen;
    }

    // Null when there is no current screen as well as when it is of another type, so one check
    // covers both.
    template <class T>
    T* Shown() const {
        return dynamic_cast<T*>(controller->currentScreen.Get());
    }
    // The argument false leaves inactive objects out: templates, hidden counters and screens
    // already switched off do not count.
    template <class T>
    std::size_t Live() const {
        return world->FindObjectsOfType<T>(false).size();
    }
    static void Click(engine::Button* button) { button->OnPointerClick(engine::PointerEventData{}); }

    std::shared_ptr<PlayerDb> player = Record<PlayerDb>();
    std::shared_ptr<LevelsDb> levels = Record<LevelsDb>();
    OverlayController* overlay = nullptr;
    engine::SceneObject* templates = nullptr;
    std::shared_ptr<ScreensConfig> config;
    ScreensController* controller = nullptr;
    ClipView* boostClip = nullptr;
    CurrencyArea* boostAmount = nullptr;
    ClipView* infinityClip = nullptr;
    MultiplierCurrencyArea* boostWallet = nullptr;
    std::vector<ClickType> clicks;
};

TEST_F(ScreensTest, EveryStateChangeRebuildsTheOneScreenOfTheNewState) {
    bus->HandleChangeGameState(GameState::MainMenu);
    auto* menu = Shown<MainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetTransform().parent(), &overlay->GetTransform());
    // The copy carries the template's name with nothing appended.
    EXPECT_EQ(menu->GetSceneObject().name(), "MainMenu");
    EXPECT_EQ(FakeShop::setups, 1);

    bus->HandleChangeGameState(GameState::MainMenu);  // the same state again: a fresh menu and shop
    auto* again = Shown<MainMenuScreen>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, menu);
    // The old menu may still be read through its pointer here, since it is destroyed at the end of
    // the frame; after the StepFrames below the pointer must not be used.
    EXPECT_TRUE(menu->IsClosing());
    EXPECT_FALSE(menu->GetSceneObject().ActiveSelf());
    EXPECT_EQ(FakeShop::setups, 2);
    StepFrames(1);
    EXPECT_EQ(Live<MainMenuScreen>(), 1u);

    const struct {
        GameState state;
        std::function<bool()> shows;
    } cases[] = {
        {GameState::Game, [this] { return Shown<GameScreen>() != nullptr; }},
        {GameState::WinResult, [this] { return Shown<WinScreen>() != nullptr; }},
        {GameState::LoseResult, [this] { return Shown<LoseScreen>() != nullptr; }},
        {GameState::MainMenu, [this] { return Shown<MainMenuScreen>() != nullptr; }},
    };
    // Starting from the menu, the cases go round all four screens, so each one is both put up and
    // taken down.
    for (const auto& c : cases) {
        bus->HandleChangeGameState(c.state);
        EXPECT_TRUE(c.shows()) << static_cast<int>(c.state);
        StepFrames(1);
        EXPECT_EQ(Live<BaseScreen>(), 1u) << static_cast<int>(c.state);
    }
    BaseScreen* last = controller->currentScreen.Get();
    bus->HandleChangeGameState(GameState::Initialization);  // nothing changes
    EXPECT_EQ(controller->currentScreen.Get(), last);
}

TEST_F(ScreensTest, TheMenuBindsTheRecordsAndItsPlayButtonsSendTheirClick) {
    player->moneyAmount.Value(1100);
    player->currentAmmo.Value(50);
    bus->HandleChangeGameState(GameState::MainMenu);
    auto* menu = Shown<MainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->wallet->currencyText->text(), "1.1k");
    EXPECT_EQ(menu->clipView->currentClipAmountText->text(), " 50");
    Click(menu->playButtons.at(0).Get());
    EXPECT_EQ(clicks, std::vector{ClickType::StartLevel});

    // Changes the template, not the screen on show; the new click type appears once another state
    // change has made a fresh copy.
    dynamic_cast<MainMenuScreen*>(config->screensTemplates[0].Get())->playButtonClickType =
        ClickType::ContinueLevel;
    bus->HandleChangeGameState(GameState::MainMenu);
    Click(Shown<MainMenuScreen>()->playButtons.at(0).Get());
    EXPECT_EQ(clicks.back(), ClickType::ContinueLevel);
}

TEST_F(ScreensTest, AMissingTemplateIsAnErrorAndLeavesNoScreen) {
    // A menu is shown first, so the failed change must also take the old screen away rather than
    // leave it standing.
    bus->HandleChangeGameState(GameState::MainMenu);
    config->screensTemplates.erase(config->screensTemplates.begin() + 1);  // no game screen
    bus->HandleChangeGameState(GameState::Game);
    EXPECT_EQ(controller->currentScreen.Get(), nullptr);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              std::vector<std::string>{"No screen template of type GameScreen in the screens config"});
    StepFrames(1);
    EXPECT_EQ(Live<BaseScreen>(), 0u);
}

// The boosters find the game screen by a search: never the one being replaced in this frame.
TEST_F(ScreensTest, TheSearchForTheGameScreenSkipsTheDyingOneAndFindsNoneOutsidePlay) {
    // The game template already exists at this point; being inactive, it must not be found.
    EXPECT_EQ(GameScreen::FindLive(*world), nullptr);
    bus->HandleChangeGameState(GameState::Game);
    GameScreen* first = Shown<GameScreen>();
    EXPECT_EQ(GameScreen::FindLive(*world), first);
    bus->HandleChangeGameState(GameState::Game);  // a restart: the old one dies at the frame's end
    GameScreen* second = Shown<GameScreen>();
    ASSERT_NE(second, first);
    EXPECT_EQ(GameScreen::FindLive(*world), second);
    bus->HandleChangeGameState(GameState::LoseResult);
    // Asked before and after the frame step, as the replaced screen still exists the first time
    // and is gone the second.
    EXPECT_EQ(GameScreen::FindLive(*world), nullptr);
    StepFrames(1);
    EXPECT_EQ(GameScreen::FindLive(*world), nullptr);
}

TEST_F(ScreensTest, ASecondClipBoostReplacesTheFirstAndTheAnimationLeavesNothingBehind) {
    player->currentAmmo.Value(20);
    bus->HandleChangeGameState(GameState::Game);
    GameScreen* screen = Shown<GameScreen>();
    ASSERT_NE(screen, nullptr);
    // Set on the template: the copy made by BoostClip has to bring the "+15" with it.
    boostAmount->Init(15, "+");
    screen->BoostClip(boostClip, boostAmount, 1.25f, 0.75f);
    // Raised after the boost began, so " 35" shows that the copy is bound to the record and did
    // not freeze at 20.
    player->currentAmmo.Value(35);
    StepFrames(2);
    ASSERT_TRUE(screen->boostClipView.IsAlive());
    EXPECT_FALSE(screen->clipView->GetSceneObject().ActiveSelf());
    EXPECT_EQ(screen->boostClipView->currentClipAmountText->text(), " 35");
    EXPECT_EQ(screen->BoostClipAmount()->currencyText->text(), "+15");
    // A Ref can be asked later whether its object lives, where a raw pointer would dangle once the
    // second boost removes the first copy.
    const engine::Ref<ClipView> firstCopy = screen->boostClipView;

    screen->BoostClip(boostClip, boostAmount, 1.25f, 0.75f);  // mid-animation
    StepFrames(1);
    EXPECT_FALSE(firstCopy.IsAlive());
    EXPECT_EQ(Live<ClipView>(), 1u);      // one copy (the screen's own clip is hidden)
    EXPECT_EQ(Live<CurrencyArea>(), 2u);  // the wallet and one amount

    // 0.75 * 1.5 + 0.1 = 1.225 s, enough for an animation lasting one and a half times the given
    // duration.
    StepSeconds(0.75f * 1.5f + 0.1f);
    EXPECT_FALSE(screen->boostClipView.IsAlive());
    EXPECT_FALSE(screen->BoostClipAmount().IsAlive());
    EXPECT_TRUE(screen->clipView->GetSceneObject().ActiveSelf());
    EXPECT_EQ(Live<ClipView>(), 1u);
    EXPECT_EQ(Live<CurrencyArea>(), 1u);
    EXPECT_EQ(player->currentAmmo.ChangedCallback.ListenerCount(), 1u);  // the screen's clip only
}

TEST_F(ScreensTest, TheUnlimitedClipAndTheMultipliedWalletShowUntilCancelled) {
    player->moneyAmount.Value(300);
    bus->HandleChangeGameState(GameState::Game);
    GameScreen* screen = Shown<GameScreen>();
    ASSERT_NE(screen, nullptr);

    screen->BoostInfinityClip(infinityClip);
    EXPECT_FALSE(screen->clipView->GetSceneObject().ActiveSelf());
    ASSERT_TRUE(screen->boostClipView.IsAlive());
    // The copy is placed beside the clip it stands in for, inside the same parent.
    EXPECT_EQ(screen->boostClipView->GetTransform().parent(), screen->clipView->GetTransform().parent());
    screen->CancelBoostInfinityClip();
    StepFrames(1);
    EXPECT_TRUE(screen->clipView->GetSceneObject().ActiveSelf());
    EXPECT_EQ(Live<ClipView>(), 1u);

    screen->BoostMoney(boostWallet, 2, 1.25f, 0.3f);
    EXPECT_FALSE(screen->wallet->GetSceneObject().ActiveSelf());
    ASSERT_TRUE(screen->multiplierCurrencyArea.IsAlive());
    EXPECT_EQ(screen->multiplierCurrencyArea->multiplierText->text(), "x2");
    // The copy follows the record and shows the plain balance, "340"; the 2 is not applied to it.
    player->moneyAmount.Value(340);
    EXPECT_EQ(screen->multiplierCurrencyArea->currencyText->text(), "340");
    screen->BoostMoney(boostWallet, 2, 1.25f, 0.3f);  // again: still one copy
    StepFrames(1);
    EXPECT_EQ(Live<MultiplierCurrencyArea>(), 1u);
    screen->CancelBoostMoney();
    StepFrames(1);
    EXPECT_TRUE(screen->wallet->GetSceneObject().ActiveSelf());
    EXPECT_EQ(Live<MultiplierCurrencyArea>(), 0u);
    // The one listener left is the screen's own wallet; both boosted copies must have
    // unsubscribed.
    EXPECT_EQ(player->moneyAmount.DataChanged.ListenerCount(), 1u);
}

TEST_F(ScreensTest, BoosterDisplaysEndWithTheirScreen) {
    bus->HandleChangeGameState(GameState::Game);
    GameScreen* screen = Shown<GameScreen>();
    screen->BoostClip(boostClip, boostAmount, 1.25f, 0.75f);
    screen->BoostMoney(boostWallet, 2, 1.25f, 0.3f);
    StepFrames(1);
    bus->HandleChangeGameState(GameState::WinResult);
    // Longer than the 1.125 s allowed for the clip animation, so anything it still had pending
    // would have run after its screen was gone.
    StepSeconds(1.2f);
    EXPECT_EQ(Live<ClipView>(), 0u);
    EXPECT_EQ(Live<MultiplierCurrencyArea>(), 0u);
    // The win screen has no clip, so nothing may listen to the ammo.
    EXPECT_EQ(player->currentAmmo.ChangedCallback.ListenerCount(), 0u);
    EXPECT_EQ(player->moneyAmount.DataChanged.ListenerCount(), 1u);  // the win screen's wallet
}

TEST_F(ScreensTest, TheWinScreenNamesTheLevelJustWonAndClosesWithTheMappedClick) {
    // Levels are stored from 0 and shown from 1, so 0 reads "LVL 1".
    levels->currentLevel = 0;
    player->currentLevelEarnings = 40;
    player->moneyAmount.Value(240);
    bus->HandleChangeGameState(GameState::WinResult);
    auto* win = Shown<WinScreen>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->levelText->text(), "LVL 1 complete");
    EXPECT_EQ(win->levelResult->currencyText->text(), "+40");
    EXPECT_EQ(win->wallet->currencyText->text(), "240");
    auto* buttons = win->GetSceneObject().GetComponentInChildren<FakeResultButtons>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->setups, 1);
    ASSERT_NE(buttons->offered.find(RewardedRank::Simple), buttons->offered.end());
    EXPECT_EQ(buttons->offered.find(RewardedRank::Simple)->second.size(), 2u);
    EXPECT_TRUE(win->GlowSequence().IsActive());
    StepSeconds(5.0f);
    // 90 degrees in 5 s is 18 degrees per second, so 15 s gives 270. A second half turn that ran
    // backwards would stand at 90 again.
    EXPECT_NEAR(win->raysTransform->localEulerAngles().z, 90.0f, 2.0f);
    StepSeconds(10.0f);  // the second half turn goes on the same way round
    // Adding 360 before the remainder turns a reading of -90 into 270, so either way of reporting
    // the angle passes.
    EXPECT_NEAR(std::fmod(win->raysTransform->localEulerAngles().z + 360.0f, 360.0f), 270.0f, 2.0f);

    buttons->Choose(RewardedType::RewardMultiplierX5);
    EXPECT_EQ(clicks, std::vector{ClickType::GoToMainMenu});
    EXPECT_EQ(Shown<WinScreen>(), win) << "the screen stays until the state changes";
}

TEST_F(ScreensTest, TheLoseScreenContinuesOnAFilledClipAndAnUnmappedRewardClosesAsNone) {
    bus->HandleChangeGameState(GameState::LoseResult);
    auto* lose = Shown<LoseScreen>();
    ASSERT_NE(lose, nullptr);
    auto* buttons = lose->GetSceneObject().GetComponentInChildren<FakeResultButtons>();
    ASSERT_NE(buttons, nullptr);
    // A choice does not close the screen by itself: without a state change the same buttons can be
    // used three times in a row.
    buttons->Choose(RewardedType::FillTheClip);
    buttons->Choose(RewardedType::None);
    EXPECT_EQ(clicks, (std::vector{ClickType::ContinueLevel, ClickType::GoToMainMenu}));
    // Unmapped: an error line, and the screen closes as None would rather than staying stuck.
    buttons->Choose(RewardedType::RewardMultiplierX3);
    EXPECT_EQ(clicks,
              (std::vector{ClickType::ContinueLevel, ClickType::GoToMainMenu, ClickType::GoToMainMenu}));
    EXPECT_EQ(
        log.Messages(engine::LogLevel::Error),
        std::vector<std::string>{"Missing close mapping of reward RewardMultiplierX3: closing as None"});
}

class RestartTest : public ScreensTest {
protected:
    RestartTest() {
        engine::SimulatedAdSettings settings;
        // Initialising takes no time, a load takes 0.1 s and a showing 1 s. The waits used with
        // them are longer: 0.3 s for a load, 1.2 s for a showing.
        settings.initializeDelay = 0.0f;
        settings.loadDelay = 0.1f;
        settings.showDuration = 1.0f;
        world->AddSystem<engine::SimulatedAdNetwork>(*world, settings);
        auto ids = std::make_shared<AdUnitIds>();
        ids->bannerAdUnit = "0123456789abcdef";
        ids->interstitialAdUnit = "1123456789abcdef";
        ids->rewardedAdUnit = "2123456789abcdef";
        auto* object = world->CreateObject("Ads");
        auto* manager = object->AddComponent<AdsManager>();
        manager->adUnitIds = ids;
        ads = object->AddComponent<AdController>();
        ads->adUnitIds = ids;
        ads->adsManager = manager;
        ads->Setup();
        StepSeconds(0.3f);
        // EXPECT, because gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(ads->IsInterstitialReady());
    }
    AdController* ads = nullptr;
};

TEST_F(RestartTest, TheInterstitialComesFirstFromTheSafeTimeOnInStepsOfFive) {
    const struct {
        float pressedAt;
        bool adFirst;
    } cases[] = {{3.0f, false}, {8.0f, false}, {10.05f, true}, {16.0f, true}};
    // The cases share one world, so recorded clicks are cleared each time. The time to the press
    // starts afresh for each case: the 8 s press comes more than 11 s after the start and still
    // gets no ad, while 10.05 s is just past 10 and does.
    for (const auto& c : cases) {
        clicks.clear();
        bus->HandleChangeGameState(GameState::Game);
        GameScreen* screen = Shown<GameScreen>();
        ASSERT_NE(screen, nullptr);
        StepSeconds(c.pressedAt);
        Click(screen->restartButton.Get());
        if (!c.adFirst) {
            EXPECT_EQ(clicks, std::vector{ClickType::RestartLevel}) << c.pressedAt;
            EXPECT_TRUE(ads->CanInterstitialCall()) << c.pressedAt;
            continue;
        }
        // The click is held back while the ad runs; it must arrive exactly once, after the ad's 1
        // s is over.
        EXPECT_TRUE(clicks.empty()) << c.pressedAt;
        EXPECT_FALSE(ads->CanInterstitialCall()) << "an interstitial plays";
        StepSeconds(1.2f);
        EXPECT_EQ(clicks, std::vector{ClickType::RestartLevel}) << c.pressedAt;
        StepSeconds(0.3f);  // the next interstitial loads
    }
}

}  // namespace
