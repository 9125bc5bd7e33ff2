/*
 * Decides when a booster is offered, what a click on its button does and how the offer ends, by
 * checking a BoostersController against hand-made configs. Each test builds the controller over
 * the shared button template, calls Setup and then raises session starts on the bus; the current
 * button and the player, ad and tutorial records show the outcome. Test and controller hold the
 * same config objects, so counters and listener counts can be read after the controller has acted.
 * Setup comes before the first session start, and the moment the tutorial flag is raised decides
 * how soon an offer appears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/boosters/BoosterAddAmmoConfig.h"
#include "game/boosters/BoosterButton.h"
#include "game/boosters/BoosterTempWeaponConfig.h"
#include "game/boosters/BoostersController.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/PlayerDb.h"
#include "persistence/RewardedDb.h"
#include "persistence/TutorialDb.h"

namespace {

using namespace cubeshot;

/// A booster kind that is ready at once and counts what is done to it.
class CountingBooster final : public BoosterBaseConfig {
public:
    // Stands in for the values an asset would carry. Multiplier with the value 2 gives the caption
    // x2, and `seconds` is the active time that the button's timer starts from.
    CountingBooster(BoosterType type, float seconds) {
        boosterType = type;
        mathOperationType = MathOperationType::Multiplier;
        boostValue = 2;
        boostTime = seconds;
    }
    // Only counts. The active flag that the tests see raised after a click is not set here, so it
    // has to come from the code around this override.
    void Activate(engine::World&) override { ++activations; }
    void Deactivate(engine::World&) override {
        // Lowers the flag itself, because the tests expect the booster to read as inactive as soon
        // as it is undone. The counter tells a real undo from a plain reset of the flag, which
        // leaves it at 0.
        isActive = false;
        ++deactivations;
    }
    int activations = 0;
    int deactivations = 0;
};

// Holds what every test shares: the three records, which are created before the constructor body
// runs, and the button template that the body builds and Controller() hands on.
class BoostersControllerTest : public testing_support::GameFixture {
protected:
    BoostersControllerTest() {
        // The template is a live object in the same world as the offered buttons, so a search by
        // type finds it as well.
        auto* root = world->CreateObject("BoosterButton");
        buttonTemplate = root->AddComponent<BoosterButton>();
        buttonTemplate->button = root->AddComponent<engine::Button>();
        buttonTemplate->progressBarFill = root->AddComponent<engine::Image>();
        auto* plus = world->CreateObject("Plus", &root->GetTransform())->AddComponent<engine::Label>();
        auto* times = world->CreateObject("Times", &root->GetTransform())->AddComponent<engine::Label>();
        // Each operation has a label of its own, so a test can check that one carries the text
        // while the other is switched off.
        buttonTemplate->boostTextData.emplace(MathOperationType::Plus, engine::Ref<engine::Label>(plus));
        buttonTemplate->boostTextData.emplace(MathOperationType::Multiplier,
                                              engine::Ref<engine::Label>(times));
        // The sign is put in front of the boost value: 25 reads +25 and 2 reads x2.
        buttonTemplate->mathOperationTypeToStringData.emplace(MathOperationType::Plus, "+");
        buttonTemplate->mathOperationTypeToStringData.emplace(MathOperationType::Multiplier, "x");
        auto* timer = world->CreateObject("Timer", &root->GetTransform());
        buttonTemplate->timerObject = timer;
        buttonTemplate->timerText =
            world->CreateObject("Seconds", &timer->GetTransform())->AddComponent<engine::Label>();
        buttonTemplate->videoImageObject = world->CreateObject("Video", &root->GetTransform());
    }

    // Setup is left to the caller. The reference is borrowed from the world and ends with the
    // controller's scene object, which one test destroys between its blocks.
    BoostersController& Controller(std::vector<std::shared_ptr<BoosterBaseConfig>> configs) {
        auto* controller = world->CreateObject("Boosters")->AddComponent<BoostersController>();
        controller->boosterButtonTemplate = buttonTemplate;
        controller->boosterConfigs = std::move(configs);
        return *controller;
    }

    /// A session start, and a frame for anything destroyed by it to go.
    void SessionStart() {
        bus->HandleSessionStart();
        StepFrames();
    }
    /// The live booster buttons in the scene.
    std::size_t ButtonsShown() const {
        // The count is unsigned, so the template has to stay findable: without it, 0 - 1 would
        // wrap round to a huge number.
        return world->FindObjectsOfType<BoosterButton>().size() - 1;  // less the template
    }
    static engine::Label* Caption(const BoosterButton& button, MathOperationType operation) {
        // The operation must be one that the template registered, since the result of find() is
        // used without a check.
        return button.boostTextData.find(operation)->second.Get();
    }
    static void Click(BoosterButton& button) {
        // Hands the button a default event directly, so screen position and hit testing play no
        // part in these tests.
        engine::PointerEventData click;
        button.button.Get()->OnPointerClick(click);
    }
    /// A full clip of 50, at `count` rounds.
    void Clip(int count) {
        // The clip size goes first. A watching add-ammo booster reacts to the change of the count,
        // and in the other order it would compare the new count with the old size.
        player->defaultAmmo.Value(50);
        player->currentAmmo.Value(count);
    }

    std::shared_ptr<PlayerDb> player = Record<PlayerDb>();
    std::shared_ptr<RewardedDb> rewarded = Record<RewardedDb>();
    std::shared_ptr<TutorialDb> tutorial = Record<TutorialDb>();
    BoosterButton* buttonTemplate = nullptr;
};

// Tests that raise the tutorial flag before Setup get an offer at the first session start. Here it
// is raised only after start 1 has been handled, so start 2 still offers nothing and start 3 is
// the first with a button.
TEST_F(BoostersControllerTest, AFreshPlayersFirstBoosterComesAtTheThirdSessionStart) {
    auto booster = std::make_shared<CountingBooster>(BoosterType::MoneyMultiplier, 5.0f);
    auto& controller = Controller({booster});
    controller.Setup();
    std::vector<bool> offered;
    for (int session = 1; session <= 4; ++session) {
        SessionStart();
        offered.push_back(controller.CurrentBoosterButton() != nullptr);
        tutorial->isTutorialCompleted = true;  // the first shot of session 1 completes it
    }
    EXPECT_EQ(offered, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(ButtonsShown(), 1u) << "each session start replaces the offer";
}

TEST_F(BoostersControllerTest, AddAmmoBecomesReadyAtFortyPercentOfTheClipAndNotAbove) {
    auto addAmmo = std::make_shared<BoosterAddAmmoConfig>();
    // No active time is given for this kind, which is why its button is expected to hide the timer
    // object.
    addAmmo->boosterType = BoosterType::AddAmmo;
    addAmmo->mathOperationType = MathOperationType::Plus;
    addAmmo->boostValue = 25;
    tutorial->isTutorialCompleted = true;
    auto& controller = Controller({addAmmo});
    controller.Setup();
    struct Case {
        int count;
        bool ready;
    };
    // With a clip of 50 the limit is 20 rounds, and the limit itself counts as ready: 21 is still
    // too many, 20 is enough. A click then adds the whole 25, giving 45 from 20 and 30 from 5.
    for (const Case& c : {Case{30, false}, Case{21, false}, Case{20, true}, Case{5, true}}) {
        SCOPED_TRACE(c.count);
        rewarded->usedBoosterTypes.clear();  // each use free
        // The session has to begin with a full clip, so that the booster is chosen but not ready
        // and the button can only come from the later drop in ammo.
        Clip(50);
        SessionStart();
        EXPECT_EQ(controller.CurrentBoosterButton(), nullptr);
        player->currentAmmo.Value(c.count);
        // Read without stepping a frame: the button is created while the new ammo count is being
        // announced.
        BoosterButton* button = controller.CurrentBoosterButton();
        ASSERT_EQ(button != nullptr, c.ready);
        if (button != nullptr) {
            EXPECT_EQ(Caption(*button, MathOperationType::Plus)->text(), "+25");
            EXPECT_FALSE(Caption(*button, MathOperationType::Multiplier)->GetSceneObject().ActiveSelf());
            EXPECT_FALSE(button->timerObject.Get()->ActiveSelf()) << "no active time";
            Click(*button);
            EXPECT_EQ(player->currentAmmo.Value(), c.count + 25);
        }
    }
    // The sessions that ended before the booster was ready left no watch behind.
    Clip(50);
    SessionStart();
    // The rounds at 30 and 21 ended unready. Had their watches stayed, the count here would be
    // above 1, and the drop to 10 could bring up more than one button.
    EXPECT_EQ(player->currentAmmo.ChangedCallback.ListenerCount(), 1u);
    player->currentAmmo.Value(10);
    StepFrames();
    EXPECT_EQ(ButtonsShown(), 1u);
}

TEST_F(BoostersControllerTest, TheFirstUseOfAKindIsFreeAndLaterOnesCostARewardedAd) {
    auto& network = Ads();
    auto booster = std::make_shared<CountingBooster>(BoosterType::MoneyMultiplier, 5.0f);
    tutorial->isTutorialCompleted = true;
    auto& controller = Controller({booster});
    controller.Setup();
    SessionStart();
    BoosterButton* button = controller.CurrentBoosterButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsRewarded());
    EXPECT_FALSE(button->videoImageObject.Get()->ActiveSelf());
    EXPECT_EQ(Caption(*button, MathOperationType::Multiplier)->text(), "x2");
    Click(*button);
    EXPECT_EQ(booster->activations, 1);
    EXPECT_EQ(network.shown, 0);
    // This entry is what makes the next offer of the kind a rewarded one; other tests clear the
    // list to keep their offers free.
    EXPECT_EQ(rewarded->usedBoosterTypes, std::vector<BoosterType>{BoosterType::MoneyMultiplier});

    // The abandoned ad comes first: it leaves the count at 1, and the finished ad then raises it
    // to 2. In the other order a wrongly granted booster would be harder to tell apart.
    for (const bool watched : {false, true}) {
        SessionStart();
        button = controller.CurrentBoosterButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsRewarded());
        EXPECT_TRUE(button->videoImageObject.Get()->ActiveSelf());
        Click(*button);
        EXPECT_EQ(network.placement, "booster");
        network.Finish(watched);
        EXPECT_EQ(booster->activations, watched ? 2 : 1);
        // The ad has closed by now, so `showing` could only be true again if this second click had
        // asked for another one.
        Click(*button);  // the button reacts once
        EXPECT_FALSE(network.showing);
    }
    // The kind was used twice but is listed once, so a repeated use adds no duplicate.
    EXPECT_EQ(rewarded->usedBoosterTypes.size(), 1u);
}

TEST_F(BoostersControllerTest, TheTimerCountsDownToZeroNeverMinusZeroAndThenUndoesTheBooster) {
    auto booster = std::make_shared<CountingBooster>(BoosterType::MoneyMultiplier, 1.0f);
    tutorial->isTutorialCompleted = true;
    auto& controller = Controller({booster});
    controller.Setup();
    SessionStart();
    BoosterButton* button = controller.CurrentBoosterButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->timerText.Get()->text(), "1");
    Click(*button);
    EXPECT_TRUE(booster->IsActive());
    std::vector<std::string> texts;
    std::vector<float> fills;
    // Reads what the button displays at each tick instead of the value passed in. The texts must
    // be collected here, because the button is gone once the countdown has ended.
    booster->BoosterProgressUpdateCallback.Subscribe([&](float) {
        texts.push_back(button->timerText.Get()->text());
        fills.push_back(button->progressBarFill.Get()->fillAmount);
    });
    // Runs 0.2 s past the active time of 1 s, so the last tick lands below zero, where plain
    // rounding would print a minus sign before the 0.
    StepSeconds(1.2f);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "0") << "the last tick, below 0";
    EXPECT_EQ(fills.back(), 0.0f);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "-0"), 0);
    EXPECT_EQ(booster->deactivations, 1);
    EXPECT_FALSE(booster->IsActive());
    EXPECT_EQ(controller.CurrentBoosterButton(), nullptr);
    EXPECT_EQ(ButtonsShown(), 0u);

    // Rounds to the nearest whole second with halves going up: 0.49 gives 0, 0.5 gives 1 where
    // rounding to even would give 0, and 9.6 gives 10. A slightly negative rest loses its sign.
    const std::vector<std::pair<float, std::string>> seconds = {
        {-0.01f, "0"}, {0.0f, "0"}, {0.49f, "0"}, {0.5f, "1"}, {9.6f, "10"}};
    for (const auto& [value, text] : seconds) EXPECT_EQ(BoosterButton::FormatSeconds(value), text) << value;
}

TEST_F(BoostersControllerTest, AnActiveBoosterIsUndoneAtTheLevelsEndAndAtTheNextSessionStart) {
    auto booster = std::make_shared<CountingBooster>(BoosterType::MoneyMultiplier, 30.0f);
    tutorial->isTutorialCompleted = true;
    auto& controller = Controller({booster});
    controller.Setup();
    for (const bool levelEnds : {true, false}) {
        SCOPED_TRACE(levelEnds ? "level end" : "restart");
        // One booster serves both rounds and its counter runs on, from 0 to 1 and then from 1 to
        // 2, so each round compares with its own starting value.
        const int before = booster->deactivations;
        rewarded->usedBoosterTypes.clear();  // each use free
        SessionStart();
        ASSERT_NE(controller.CurrentBoosterButton(), nullptr);
        Click(*controller.CurrentBoosterButton());
        // Only 1 of the 30 seconds passes, so the timer cannot be what ends the booster below.
        StepSeconds(1.0f);
        ASSERT_TRUE(booster->IsActive());
        if (levelEnds)
            bus->HandleLevelCompleteWithResult();
        else
            bus->HandleSessionStart();
        // No frame is stepped after the bus call, so the undo has to happen while the event is
        // being handled.
        EXPECT_EQ(booster->deactivations, before + 1);
        EXPECT_FALSE(booster->IsActive());
        StepSeconds(1.0f);
        EXPECT_EQ(ButtonsShown(), levelEnds ? 0u : 1u) << "a restart offers anew";
        // This holds after a restart too: the new button is on show but has not been clicked, so
        // nothing follows the progress yet.
        EXPECT_EQ(booster->BoosterProgressUpdateCallback.ListenerCount(), 0u) << "the timer stopped";
        if (!levelEnds) {
            // Exactly one listener means the old session's was removed before the new session
            // added its own.
            EXPECT_EQ(booster->BoosterReadyCallback.ListenerCount(), 1u);
        }
    }
}

TEST_F(BoostersControllerTest, NoBoosterIsOfferedFromAnEmptyListAnUnavailableKindOrAnEmptyClip) {
    tutorial->isTutorialCompleted = true;
    {
        auto& controller = Controller({});
        controller.Setup();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "BoostersController has no booster configs"), 1u);
        SessionStart();
        EXPECT_EQ(controller.CurrentBoosterButton(), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "No available booster!"), 1u);
        // The controller must be gone before the next block makes another. Both would answer the
        // same session start, and the empty one would log a further "No available booster!",
        // making 3 where 2 is expected.
        world->Destroy(&controller.GetSceneObject());
        StepFrames();
    }
    {
        // A temporary weapon with no pair for the player's Pistol: both draws miss.
        auto tempWeapon = std::make_shared<BoosterTempWeaponConfig>();
        tempWeapon->currentToBoostWeaponData.emplace(WeaponType::Shotgun, WeaponType::Riffle);
        auto& controller = Controller({tempWeapon});
        controller.Setup();
        EXPECT_FALSE(tempWeapon->IsAvailable());
        SessionStart();
        EXPECT_EQ(controller.CurrentBoosterButton(), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "No available booster!"), 2u);
        // Availability follows the player's current weapon at the time of the call: the Shotgun
        // has a pair, the Pistol has none, and no new Setup is needed in between.
        player->currentWeaponType = WeaponType::Shotgun;
        EXPECT_TRUE(tempWeapon->IsAvailable());
        player->currentWeaponType = WeaponType::Pistol;
        world->Destroy(&controller.GetSceneObject());
        StepFrames();
    }
    {
        auto addAmmo = std::make_shared<BoosterAddAmmoConfig>();
        auto& controller = Controller({addAmmo});
        controller.Setup();
        // Forty percent of 0 is 0, so an empty clip would meet the limit at once. The booster is
        // expected to warn and to set no watch instead.
        player->defaultAmmo.Value(0);  // no weapon was set up
        SessionStart();
        EXPECT_EQ(
            log.Count(engine::LogLevel::Warning, "Add-ammo booster not offered: the full clip size is 0"),
            1u);
        EXPECT_FALSE(addAmmo->IsWatchingAmmo());
        player->currentAmmo.Value(0);
        EXPECT_EQ(controller.CurrentBoosterButton(), nullptr);
    }
}

TEST_F(BoostersControllerTest, SetUpForgetsTheStateAnEarlierRunLeftOnTheSharedAssets) {
    auto booster = std::make_shared<CountingBooster>(BoosterType::MoneyMultiplier, 30.0f);
    auto addAmmo = std::make_shared<BoosterAddAmmoConfig>();
    // What a run that ended without clean-up leaves behind: an active flag, a listener, a watch.
    booster->isActive = true;
    int stale = 0;
    booster->BoosterReadyCallback.Subscribe([&] { ++stale; });
    // A full clip keeps the booster from being ready, so its Setup leaves a watch on the ammo
    // count, which is the leftover this test needs.
    Clip(50);
    addAmmo->Setup();
    ASSERT_TRUE(addAmmo->IsWatchingAmmo());

    tutorial->isTutorialCompleted = true;
    auto& controller = Controller({booster, addAmmo});
    controller.Setup();
    // No session start is raised in this test, so everything below has to come from the
    // controller's Setup alone. It also shows that Setup adds no ready listener of its own.
    EXPECT_FALSE(booster->IsActive());
    EXPECT_FALSE(addAmmo->IsWatchingAmmo());
    EXPECT_EQ(booster->BoosterReadyCallback.ListenerCount(), 0u);
    EXPECT_EQ(player->currentAmmo.ChangedCallback.ListenerCount(), 0u);
    EXPECT_EQ(booster->deactivations, 0) << "a reset undoes nothing of the old run's game";
}

}  // namespace
