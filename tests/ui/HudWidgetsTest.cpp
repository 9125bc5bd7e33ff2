/*
 * Tests the small HUD pieces: counters bound to saved records, the haptics toggle and controller,
 * the safe-area fit, overlay registration and the confetti burst. A counter gets its label first
 * and is then bound through Init; from there changes to the record reach it by an event, so the
 * tests compare the label's text and count the event's listeners. Objects passed to Destroy go
 * during a later step, which is why frames or seconds are stepped before such counts are read.
 * Timed behaviour is driven by stepping simulated seconds rather than by waiting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "WorldFixture.h"
#include "engine/platform/SimulatedHaptics.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/LevelsDb.h"
#include "persistence/PlayerDb.h"
#include "ui/ClipView.h"
#include "ui/ConfettiAnimation.h"
#include "ui/CurrencyArea.h"
#include "ui/MultiplierCurrencyArea.h"
#include "ui/OverlayController.h"
#include "ui/SafeArea.h"
#include "ui/TimerText.h"
#include "ui/VibrationsButton.h"
#include "ui/VibrationsController.h"

namespace {

using namespace cubeshot;

struct FormatCase {
    int number;
    const char* shown;
};

TEST(FormatNumberTest, AbbreviatesThousandsWithOneTruncatedDecimal) {
    // Abbreviation starts above 1000, not at it: 1000 stays whole while 1001 gives "1k". The
    // decimal is cut, not rounded, so 1999 gives "1.9k", and a zero decimal is dropped, so 10050
    // gives "10k". There is no larger unit at a million, which reads "1000k".
    const FormatCase cases[] = {
        {0, "0"},       {-5, "-5"},       {999, "999"},       {1000, "1000"},
        {1001, "1k"},   {1099, "1k"},     {1100, "1.1k"},     {1999, "1.9k"},
        {10050, "10k"}, {25500, "25.5k"}, {999999, "999.9k"}, {1000000, "1000k"},
    };
    for (const auto& c : cases) EXPECT_EQ(CurrencyArea::FormatNumber(c.number), c.shown) << c.number;
}

struct TimerCase {
    float seconds;
    const char* shown;
};

// A countdown's last frame overshoots below zero: it must never read "-0".
TEST(TimerTextTest, WholeSecondsNeverBelowZero) {
    // 2.5 gives "3", so a half goes up instead of to the nearest even number; 2.49 gives "2". NaN
    // has no sensible rounding and is expected to read "0".
    const TimerCase cases[] = {
        {10.0f, "10"},  {2.5f, "3"},  {2.49f, "2"},
        {0.4f, "0"},    {0.0f, "0"},  {-0.0f, "0"},
        {-0.016f, "0"}, {-0.6f, "0"}, {std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTimerSeconds(c.seconds), c.shown) << c.seconds;
}

class HudWidgetsTest : public testing_support::GameFixture {
protected:
    // Builds an object with a label and a counter of type T, and links the two before any Init
    // call writes text. ClipView keeps its label in a differently named field, so the branch is
    // chosen at compile time; a plain if would not compile for either kind.
    template <class T>
    T* Counter(const char* name) {
        auto* object = world->CreateObject(name);
        object->AddComponent<engine::RectTransform>();
        auto* label = object->AddComponent<engine::Label>();
        auto* counter = object->AddComponent<T>();
        if constexpr (std::is_same_v<T, ClipView>) {
            counter->currentClipAmountText = label;
        } else {
            counter->currencyText = label;
        }
        return counter;
    }
    static std::string Text(const engine::Ref<engine::Label>& label) { return label->text(); }

    std::shared_ptr<PlayerDb> player = Record<PlayerDb>();
    std::shared_ptr<LevelsDb> levels = Record<LevelsDb>();
};

TEST_F(HudWidgetsTest, AWalletFollowsTheBalanceUntilItIsDestroyed) {
    player->moneyAmount.Value(2500);
    auto* wallet = Counter<CurrencyArea>("Wallet");
    // Init shows the current balance at once, before any change is raised: 2500 gives "2.5k".
    wallet->Init(player->moneyAmount);
    EXPECT_EQ(Text(wallet->currencyText), "2.5k");
    player->moneyAmount.Value(640);
    EXPECT_EQ(Text(wallet->currencyText), "640");
    EXPECT_EQ(player->moneyAmount.DataChanged.ListenerCount(), 1u);

    wallet->Init(40, "+");  // a one-off value drops the binding
    EXPECT_EQ(Text(wallet->currencyText), "+40");
    EXPECT_EQ(player->moneyAmount.DataChanged.ListenerCount(), 0u);

    wallet->Init(player->moneyAmount);
    wallet->Init(player->moneyAmount);  // bound again: still one listener
    EXPECT_EQ(player->moneyAmount.DataChanged.ListenerCount(), 1u);
    world->Destroy(&wallet->GetSceneObject());
    // Destroy does not finish the removal by itself; the frame step completes it, and with it the
    // unsubscription.
    StepFrames(1);
    EXPECT_EQ(player->moneyAmount.DataChanged.ListenerCount(), 0u);
    player->moneyAmount.Value(1);  // reaches nothing
}

TEST_F(HudWidgetsTest, AGainShowsItsPrefixAndTheAbbreviatedNumber) {
    auto* gain = Counter<CurrencyArea>("Gain");
    gain->Init(2500, "+");
    EXPECT_EQ(Text(gain->currencyText), "+2.5k");
    gain->Init(100, "");
    EXPECT_EQ(Text(gain->currencyText), "100");
}

TEST_F(HudWidgetsTest, TheClipReadsASpaceAndThePlainNumber) {
    player->currentAmmo.Value(12);
    auto* clip = Counter<ClipView>("Clip");
    clip->Init(player->currentAmmo);
    EXPECT_EQ(Text(clip->currentClipAmountText), " 12");
    player->currentAmmo.Value(1500);
    EXPECT_EQ(Text(clip->currentClipAmountText), " 1500");  // never abbreviated
    world->Destroy(&clip->GetSceneObject());
    StepFrames(1);
    EXPECT_EQ(player->currentAmmo.ChangedCallback.ListenerCount(), 0u);
}

// Records loaded anew free the ones the counters were bound to: whatever ends the binding
// afterwards (the counter going, a one-off value, binding to the new record) must not reach the
// freed events, and a counter bound to the new record follows it.
TEST_F(HudWidgetsTest, CountersOutliveTheRecordTheyWereBoundTo) {
    enum class Ending { Destroyed, OneOffValue, BoundToTheNewRecord };
    for (const Ending ending : {Ending::Destroyed, Ending::OneOffValue, Ending::BoundToTheNewRecord}) {
        // Adds the ending's number, 0 to 2, to failure messages, since the endings share one test
        // body.
        SCOPED_TRACE(static_cast<int>(ending));
        auto old = Record<PlayerDb>();
        auto* wallet = Counter<CurrencyArea>("Wallet");
        auto* clip = Counter<ClipView>("Clip");
        wallet->Init(old->moneyAmount);
        clip->Init(old->currentAmmo);
        // The new record is loaded before old.reset(): the reset destroys the old events only when
        // nothing else still owns the old record.
        const auto fresh = Record<PlayerDb>();
        fresh->moneyAmount.Value(2500);
        fresh->currentAmmo.Value(7);
        old.reset();

        switch (ending) {
            case Ending::Destroyed:
                // Both counters are torn down after their events are gone, so their cleanup has to
                // notice that there is nothing left to unsubscribe from.
                world->Destroy(&wallet->GetSceneObject());
                world->Destroy(&clip->GetSceneObject());
                StepFrames(1);
                break;
            case Ending::OneOffValue:
                // The old binding is dropped inside Init here. The clip is not touched and stays
                // tied to the freed record for the rest of the test.
                wallet->Init(40, "+");
                EXPECT_EQ(Text(wallet->currencyText), "+40");
                break;
            case Ending::BoundToTheNewRecord:
                wallet->Init(fresh->moneyAmount);
                clip->Init(fresh->currentAmmo);
                EXPECT_EQ(Text(wallet->currencyText), "2.5k");
                fresh->moneyAmount.Value(3100);
                fresh->currentAmmo.Value(6);
                EXPECT_EQ(Text(wallet->currencyText), "3.1k");
                EXPECT_EQ(Text(clip->currentClipAmountText), " 6");
                EXPECT_EQ(fresh->moneyAmount.DataChanged.ListenerCount(), 1u);
                EXPECT_EQ(fresh->currentAmmo.ChangedCallback.ListenerCount(), 1u);
                break;
        }
    }
}

TEST_F(HudWidgetsTest, TheMultipliedWalletShowsTheCoefficient) {
    player->moneyAmount.Value(1200);
    auto* wallet = Counter<MultiplierCurrencyArea>("Wallet");
    auto* multiplier =
        world->CreateObject("Multiplier", &wallet->GetTransform())->AddComponent<engine::Label>();
    wallet->multiplierText = multiplier;
    wallet->Init(player->moneyAmount, 3);
    // The balance itself is not multiplied: 1200 reads "1.2k", not "3.6k". The 3 appears in the
    // second label alone.
    EXPECT_EQ(Text(wallet->currencyText), "1.2k");
    EXPECT_EQ(multiplier->text(), "x3");
    player->moneyAmount.Value(1300);
    EXPECT_EQ(Text(wallet->currencyText), "1.3k");
}

class VibrationsTest : public HudWidgetsTest {
protected:
    VibrationsTest() { haptics = &world->AddSystem<engine::SimulatedHaptics>(); }
    engine::SimulatedHaptics* haptics = nullptr;
};

TEST_F(VibrationsTest, TwoClicksOnTheToggleBringBackTheIconAndTheSetting) {
    auto on = std::make_shared<engine::Texture2D>();
    auto off = std::make_shared<engine::Texture2D>();
    // Both starting values are tried, because a toggle that ignored the stored setting and began
    // as on would pass with true alone.
    for (const bool initially : {true, false}) {
        levels->canVibrations = initially;
        auto* object = world->CreateObject("Haptics");
        object->AddComponent<engine::RectTransform>();
        auto* button = object->AddComponent<engine::Button>();
        auto* icon = world->CreateObject("Icon", &object->GetTransform())->AddComponent<engine::Image>();
        auto* toggle = object->AddComponent<VibrationsButton>();
        toggle->button = button;
        toggle->icon = icon;
        toggle->on = on;
        toggle->off = off;
        StepFrames(1);
        EXPECT_EQ(toggle->IsOn(), initially);
        EXPECT_EQ(icon->sprite, initially ? on : off);

        engine::PointerEventData click;
        button->OnPointerClick(click);
        EXPECT_EQ(toggle->IsOn(), !initially);
        EXPECT_EQ(levels->canVibrations, !initially);
        button->OnPointerClick(click);
        EXPECT_EQ(toggle->IsOn(), initially);
        EXPECT_EQ(levels->canVibrations, initially);
        EXPECT_EQ(icon->sprite, initially ? on : off);
        world->Destroy(object);
        StepFrames(1);
    }
}

TEST_F(VibrationsTest, NoHapticInTheFirstSecondThenOnePerShotWhileOnUntilDestroyed) {
    auto* controller = world->CreateObject("Vibrations")->AddComponent<VibrationsController>();
    StepFrames(1);
    bus->HandlePlayerShoot();
    // About 0.9 s in: still inside the first second, so neither the next shot nor the one before
    // may count.
    StepSeconds(0.9f);
    bus->HandlePlayerShoot();
    EXPECT_EQ(haptics->Count(), 0);
    EXPECT_FALSE(controller->IsListening());

    // Brings the total to roughly 1.1 s, past the point where the controller starts listening.
    StepSeconds(0.2f);
    ASSERT_TRUE(controller->IsListening());
    bus->HandlePlayerShoot();
    bus->HandlePlayerShoot();
    EXPECT_EQ(haptics->Count(engine::Haptics::Impact::Medium), 2);
    // The controller is already subscribed, so the setting must hold back the haptic at the moment
    // of the shot.
    levels->canVibrations = false;
    bus->HandlePlayerShoot();
    EXPECT_EQ(haptics->Count(), 2);
    levels->canVibrations = true;

    world->Destroy(&controller->GetSceneObject());
    StepFrames(1);
    EXPECT_EQ(bus->PlayerShooted.ListenerCount(), 0u);
    bus->HandlePlayerShoot();
    EXPECT_EQ(haptics->Count(), 2);
}

TEST_F(VibrationsTest, AControllerDestroyedInItsFirstSecondNeverSubscribes) {
    auto* controller = world->CreateObject("Vibrations")->AddComponent<VibrationsController>();
    StepFrames(2);
    world->Destroy(&controller->GetSceneObject());
    // Well past the one-second mark: a delayed subscription left pending by the destroyed
    // controller would have run by now.
    StepSeconds(1.5f);
    EXPECT_EQ(bus->PlayerShooted.ListenerCount(), 0u);
}

class SafeAreaTest : public testing_support::WorldFixture {
protected:
    // Gives the rectangle full-stretch anchors and zero size delta, then adds SafeArea and steps
    // the frame in which the fit takes place. Screen size and insets must be set before the call,
    // as the fit is not repeated.
    engine::RectTransform* Fitted() {
        auto* object = world->CreateObject("Safe");
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        object->AddComponent<SafeArea>();
        StepFrames(1);
        return rect;
    }
};

TEST_F(SafeAreaTest, TheAnchorsBecomeTheSafeRectangleAsFractionsOfTheScreen) {
    auto& screen = engine::Screen::Of(*world);
    screen.SetSize(1000, 2000);
    // The second inset is taken off the top and the fourth off the bottom: on a height of 2000,
    // the lower anchor is 50 / 2000 = 0.025 and the upper 1 - 100 / 2000 = 0.95.
    screen.SetSafeAreaInsets(0.0f, 100.0f, 0.0f, 50.0f);
    const auto* rect = Fitted();
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(rect->anchorMin().y, 0.025f);
    EXPECT_FLOAT_EQ(rect->anchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax().y, 0.95f);
    screen.SetSafeAreaInsets(0.0f, 0.0f, 0.0f, 0.0f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(rect->anchorMax().y, 0.95f);  // fitted once
}

TEST_F(SafeAreaTest, AScreenOfNoSizeSkipsTheFit) {
    // Fractions of a zero-sized screen would mean dividing by zero, so the anchors must keep the
    // values that Fitted gave them.
    engine::Screen::Of(*world).SetSize(0, 0);
    const auto* rect = Fitted();
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1.0f, 1.0f));
    EXPECT_FALSE(std::isnan(rect->anchorMax().x));
}

TEST(OverlayControllerTest, TheNewestOverlayIsTheRegisteredOne) {
    // Clears what earlier tests registered in the shared instance. The inner block destroys the
    // world before the second reset.
    MC::ResetInstance();
    {
        engine::World world;
        auto* first = world.CreateObject("Overlay")->AddComponent<OverlayController>();
        auto* second = world.CreateObject("Overlay")->AddComponent<OverlayController>();
        OverlayController* found = nullptr;
        ASSERT_TRUE(MC::Instance().GetSingleComponent(nullptr, found, false));
        EXPECT_EQ(found, second);
        EXPECT_NE(found, first);
    }
    MC::ResetInstance();
}

class ConfettiTest : public testing_support::WorldFixture {
protected:
    ConfettiTest() {
        templates = world->CreateObject("Templates");
        // The piece template sits under an inactive parent outside the confetti, so it is not on
        // show and Pieces does not count it.
        templates->SetActive(false);
        auto* piece = world->CreateObject("Piece", &templates->GetTransform());
        piece->AddComponent<engine::RectTransform>();
        auto* image = piece->AddComponent<engine::Image>();
        auto* object = world->CreateObject("Confetti");
        object->AddComponent<engine::RectTransform>();
        confetti = object->AddComponent<ConfettiAnimation>();
        confetti->confettiPartAmount = 12;
        confetti->minImageSize = 10;
        confetti->maxImageSize = 20;
        confetti->partTemplates = {image};
        confetti->colors = {engine::Color{1.0f, 0.0f, 0.0f, 1.0f}, engine::Color{0.0f, 0.0f, 1.0f, 1.0f}};
    }
    int Pieces() const { return static_cast<int>(confetti->GetTransform().children().size()); }

    engine::SceneObject* templates = nullptr;
    ConfettiAnimation* confetti = nullptr;
};

TEST_F(ConfettiTest, ABurstCreatesOnePiecePerFrameAfterASecondAndEveryPieceGoesAfterItsFlight) {
    confetti->PlayAnimation();
    // Just short of the one-second delay, so no piece may exist yet.
    StepSeconds(0.98f);
    EXPECT_EQ(Pieces(), 0);
    int frames = 0;
    // The cap of 100 frames turns a burst that never completes into a failed check instead of an
    // endless loop. Twelve pieces at one per frame need 12 frames; a thirteenth is allowed for the
    // rest of the delay.
    while (Pieces() < 12 && frames < 100) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_EQ(Pieces(), 12);
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    EXPECT_EQ(confetti->sequencesRotate.size(), 12u);
    for (auto* child : confetti->GetTransform().children()) {
        const auto size = child->GetSceneObject().GetComponent<engine::RectTransform>()->sizeDelta();
        EXPECT_GE(size.x, 10.0f);
        EXPECT_LT(size.x, 20.0f);
        EXPECT_GE(size.y, 10.0f);
        EXPECT_LT(size.y, 20.0f);
    }
    // The last piece has been created by now, so the longest flight plus 0.1 s covers all twelve.
    StepSeconds(ConfettiAnimation::kMaxFlightTime + 0.1f);
    EXPECT_EQ(Pieces(), 0);
    EXPECT_TRUE(confetti->sequencesRotate.empty());
    EXPECT_TRUE(confetti->sequencesConfetti.empty());
    EXPECT_EQ(engine::TweenSystem::Of(*world).ActiveSequences(), 0);
}

TEST_F(ConfettiTest, DestroyingTheConfettiMidFlightEndsEverySequence) {
    confetti->PlayAnimation();
    // About 0.1 s into the burst, with pieces in flight, so sequences are running when their
    // targets are destroyed.
    StepSeconds(1.1f);
    ASSERT_GT(Pieces(), 0);
    world->Destroy(&confetti->GetSceneObject());
    StepFrames(2);
    EXPECT_EQ(engine::TweenSystem::Of(*world).ActiveSequences(), 0);
    EXPECT_EQ(engine::TweenSystem::Of(*world).ActiveTweens(), 0);
}

}  // namespace
