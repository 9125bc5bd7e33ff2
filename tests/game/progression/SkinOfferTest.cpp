/*
 * Drives a skin offer from completed sessions to the player's answer and checks what lands in the
 * player record and on the bus. The fixture fills the skin map, wires the window template and puts
 * the level up; a test then calls Launch, shortens the wait between offers if it needs one at
 * once, and completes sessions through the bus. The controller opens the window, its two buttons
 * give the answer, and the shared events list, emptied at the start of each session, shows the
 * order of the hand-offs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "InstallationFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progression/SkinWindow.h"
#include "persistence/TutorialDb.h"

namespace {

using namespace cubeshot;
using Strings = std::vector<std::string>;

/// The skins controller over a set-up level weapon, with two pistol skins "a" and "b", a window
/// template and a record of the bus hand-offs: "result" for MoveToResultCallback, "<id>
/// <Take|Lose>" for NewSkinCallback.
class SkinOfferTest : public weapons_test::InstallationFixture {
protected:
    SkinOfferTest() {
        MC::Instance().Add<TutorialDb>(tutorialDb, SetMode::Force);
        a = Skin("a");
        b = Skin("b");
        // Both skins belong to the Pistol, so a draw has two candidates until one is taken or
        // withdrawn.
        skins->skinConfigsData.emplace(WeaponType::Pistol, std::vector{a, b});

        engine::SceneObject* window = Template("SkinWindow");
        auto* component = window->AddComponent<SkinWindow>();
        component->icon = world->CreateObject("Icon", &window->GetTransform())->AddComponent<engine::Image>();
        component->takeButton =
            world->CreateObject("Take", &window->GetTransform())->AddComponent<engine::Button>();
        component->loseButton =
            world->CreateObject("Lose", &window->GetTransform())->AddComponent<engine::Button>();
        component->raysTransform = &world->CreateObject("Rays", &window->GetTransform())->GetTransform();
        skins->skinWindowTemplate = component;

        // Both subscriptions write into one list, so a test can check that the answer comes before
        // the result and not only that both came.
        bus->MoveToResultCallback.Subscribe([this] { events.push_back("result"); });
        bus->NewSkinCallback.Subscribe([this](const std::string& id, const std::string& result) {
            events.push_back(id + " " + result);
        });
        SetUpLevel();
    }

    std::shared_ptr<SkinConfig> Skin(const std::string& id) {
        auto skin = std::make_shared<SkinConfig>();
        skin->weaponType = WeaponType::Pistol;
        skin->id = id;
        // The template's name carries the id because the take test recognises the installed weapon
        // by it: skin "a" gives "Pistol a(Clone)".
        skin->template_ = &WeaponTemplate<Weapon>("Pistol " + id).GetSceneObject();
        skin->icon = std::make_shared<engine::Texture2D>();
        return skin;
    }

    /// Start-up's set-up, with the tutorial done before this launch or not.
    void Launch(bool tutorialCompleted) {
        // The flag has to be in the record before Setup runs, since it decides the schedule: false
        // leads to offers at 3, 10 and 17, true to 7 and 14.
        tutorialDb->isTutorialCompleted = tutorialCompleted;
        skins->Setup();
    }
    /// One completed session; true when it opened the window.
    bool CompleteSession() {
        events.clear();
        bus->HandleLevelCompleteWithResult();
        // The window opens inside the bus call, so no frame has to pass before this check. It also
        // reads false when the previous window was answered and the next session completed without
        // a frame between them.
        return skins->skinWindow.IsAlive();
    }
    // Dereferences the controller's window, so it may be called only while one is open, that is
    // after CompleteSession returned true.
    SkinWindow& Window() { return *skins->skinWindow.Get(); }
    void Take() { Window().takeButton->OnPointerClick({}); }
    void Lose() { Window().loseButton->OnPointerClick({}); }
    // Gives an empty string when no offer is pending. Read it before answering, because taking the
    // skin clears currentSkinConfig.
    std::string Offered() const { return skins->currentSkinConfig ? skins->currentSkinConfig->Id() : ""; }

    std::shared_ptr<TutorialDb> tutorialDb = std::make_shared<TutorialDb>();
    std::shared_ptr<SkinConfig> a, b;
    Strings events;
};

// The sessions at which a window opens, over a run of 17 completed sessions (each offer lost).
struct ScheduleCase {
    const char* name;
    bool tutorialCompleted;
    // Session numbers count from 1, as the loop in the test does.
    std::vector<int> offers;
};

class SkinScheduleTest : public SkinOfferTest, public testing::WithParamInterface<ScheduleCase> {};

TEST_P(SkinScheduleTest, OffersComeAtTheScheduledSessionsAndOtherwiseTheResultFollowsAtOnce) {
    const ScheduleCase& c = GetParam();
    // A fresh player loses three offers over two skins, so at least one skin is lost twice, which
    // would withdraw it under the limit the later test relies on.
    skins->skipAmountToLoseSkin = 100;  // every offer stays possible
    Launch(c.tutorialCompleted);
    std::vector<int> offers;
    for (int played = 1; played <= 17; ++played) {
        if (CompleteSession()) {
            offers.push_back(played);
            EXPECT_TRUE(events.empty()) << "the result waits for the window";
            Lose();
            // Losing raises two entries, the answer first, so the result is looked for at the end
            // of the list.
            EXPECT_EQ(events.back(), "result");
        } else {
            EXPECT_EQ(events, Strings{"result"}) << "session " << played;
        }
    }
    // In both runs the offers lie seven sessions apart; only the first one moves with the tutorial
    // flag.
    EXPECT_EQ(offers, c.offers);
}

INSTANTIATE_TEST_SUITE_P(Runs, SkinScheduleTest,
                         testing::Values(ScheduleCase{"FreshPlayer", false, {3, 10, 17}},
                                         ScheduleCase{"TutorialDoneBefore", true, {7, 14}}),
                         [](const auto& run) { return run.param.name; });

TEST_F(SkinOfferTest, TakingASkinSwapsTheWeaponsLookAtOnceAndKeepsIt) {
    Launch(true);
    skins->completeSessionAmountForSkin = 1;
    ASSERT_TRUE(CompleteSession());
    // Either skin may be drawn, so the expectations below are built from the id actually offered.
    const std::string id = Offered();
    const Weapon* before = manager->CurrentWeapon();
    // A nearly used clip makes the refill visible: the count can exceed 3 only if the swap set it
    // anew.
    playerDb->currentAmmo.Value(3);
    Take();
    EXPECT_EQ(events, (Strings{id + " Take", "result"}));
    EXPECT_EQ(playerDb->currentWeaponSkinId, id);
    EXPECT_EQ(playerDb->usedWeaponSkinsIds, Strings{id});
    const Weapon* after = manager->CurrentWeapon();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetSceneObject().name(), "Pistol " + id + "(Clone)");
    EXPECT_GT(playerDb->currentAmmo.Value(), 3) << "the new look comes with a full clip";
    EXPECT_FALSE(skins->currentSkinConfig);
    StepFrames();
    EXPECT_FALSE(skins->skinWindow.IsAlive());

    // The taken skin is never offered again; the other one is.
    ASSERT_TRUE(CompleteSession());
    EXPECT_NE(Offered(), id);
}

TEST_F(SkinOfferTest, ASkinLostTwiceIsWithdrawnAndOnceLostItStaysACandidate) {
    skins->skinConfigsData.find(WeaponType::Pistol)->second = {a};  // one candidate: every offer is "a"
    Launch(true);
    skins->completeSessionAmountForSkin = 1;

    ASSERT_TRUE(CompleteSession());
    Lose();
    EXPECT_EQ(events, (Strings{"a Lose", "result"}));
    // The first loss only notes the id as skipped. The second moves it to the used list, the same
    // list a taken skin goes to, and from then on it is not drawn.
    EXPECT_EQ(playerDb->skippedWeaponSkinsIds, Strings{"a"});
    EXPECT_TRUE(playerDb->usedWeaponSkinsIds.empty());

    ASSERT_TRUE(CompleteSession()) << "lost once, it can be drawn again";
    EXPECT_EQ(Offered(), "a");
    Lose();
    EXPECT_TRUE(playerDb->skippedWeaponSkinsIds.empty());
    EXPECT_EQ(playerDb->usedWeaponSkinsIds, Strings{"a"});

    // Nothing left: the offer turn passes silently and the count starts again from 0.
    EXPECT_FALSE(CompleteSession());
    EXPECT_EQ(events, Strings{"result"});
    // The count restarts even though no window opened, so an exhausted set of skins does not leave
    // the offer turn pending at every later session.
    EXPECT_EQ(skins->currentSessionCompleteAmount, 0);
}

TEST_F(SkinOfferTest, TwoPressesInOneFrameAnswerTheOfferOnce) {
    Launch(true);
    skins->completeSessionAmountForSkin = 1;
    ASSERT_TRUE(CompleteSession());
    // The reference is taken before the first press, so the second press reaches the same window
    // whatever the controller's own reference holds by then.
    SkinWindow& window = Window();
    window.takeButton->OnPointerClick({});
    window.loseButton->OnPointerClick({});
    // One answer and one result make two entries. A second accepted press would add to them and
    // put the lost id on the skipped list.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(playerDb->skippedWeaponSkinsIds.empty());
}

TEST_F(SkinOfferTest, TheWindowShowsTheSkinsIconAndItsRaysTurnUntilItCloses) {
    Launch(true);
    skins->completeSessionAmountForSkin = 1;
    ASSERT_TRUE(CompleteSession());
    SkinWindow& window = Window();
    const std::string id = Offered();
    EXPECT_EQ(window.icon->sprite, (id == "a" ? a : b)->Icon());
    EXPECT_TRUE(window.GetSceneObject().ActiveSelf());
    engine::Transform& rays = *window.raysTransform.Get();
    StepSeconds(3.5f);  // a quarter turn
    const float z = engine::QuaternionToEuler(rays.rotation()).z;
    // A quarter turn in 3.5 seconds is about 25.7 degrees per second, so the 2 degrees allowed
    // cover roughly 0.08 seconds of frame rounding. Accepting 90 and 270 leaves the direction of
    // the turn open.
    EXPECT_LT(std::min(std::abs(z - 90.0f), std::abs(z - 270.0f)), 2.0f) << z;
    Lose();
    StepFrames();
    EXPECT_FALSE(skins->skinWindow.IsAlive());
}

TEST_F(SkinOfferTest, WithoutAWindowTemplateTheOfferIsSkippedWithAnError) {
    Launch(true);
    skins->completeSessionAmountForSkin = 1;
    skins->skinWindowTemplate = {};
    EXPECT_FALSE(CompleteSession());
    // The result must still be raised when no window can be shown, or the level's end would wait
    // for an answer nobody can give.
    EXPECT_EQ(events, Strings{"result"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing skin window template on skins controller"));
}

}  // namespace
