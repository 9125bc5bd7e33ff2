/*
 * Loads the real content folder and checks that result rows, weapon skins and the skin window are
 * wired up as the game code expects. Templates are resolved by path and instantiated in the
 * fixture's world, then driven through their controllers as in play: set up, stepped and clicked.
 * A broken reference or a missing entry in the data therefore fails here. Pointers are asserted
 * before they are used, because a plain expectation would let the test run on into a null.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "WorldFixture.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/ContentLibrary.h"
#include "engine/ui/Image.h"
#include "framework/MC.h"
#include "game/progression/SkinConfig.h"
#include "game/progression/SkinWindow.h"
#include "game/progression/SkinsController.h"
#include "game/rewards/ButtonsResultController.h"
#include "game/weapons/Weapon.h"

namespace {

using namespace cubeshot;
using RT = RewardedType;

/// The shipped reward rows, skin window and skins, loaded from the content folder.
class RewardsContentTest : public testing_support::WorldFixture {
protected:
    // The MC instance is shared by the whole process, so it is reset before and after each test to
    // keep one test's registrations out of the next. The types are registered before a test
    // resolves its first path.
    RewardsContentTest() : content(std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content") {
        MC::ResetInstance();
        RegisterAllContent(content.Types());
    }
    // `content` is destroyed before the base class, so a world left to the base would outlive both
    // it and this MC reset. Dropping the world here reverses that.
    ~RewardsContentTest() override {
        world.reset();
        MC::ResetInstance();
    }

    // Gives null after recording the load error, and the caller must assert on it. The object
    // returned belongs to the world, not to the caller.
    engine::SceneObject* Copy(const std::string& path) {
        auto loaded = content.ResolveTemplate(path);
        EXPECT_TRUE(loaded) << path << ": " << (loaded ? "" : loaded.Error());
        if (!loaded) return nullptr;
        return world->Instantiate(*loaded.Value());
    }
    // Also gives null when the asset loads but is not a T, since the dynamic cast then fails.
    template <class T>
    std::shared_ptr<T> Asset(const std::string& path) {
        auto loaded = content.ResolveAsset(path);
        EXPECT_TRUE(loaded) << path << ": " << (loaded ? "" : loaded.Error());
        return loaded ? std::dynamic_pointer_cast<T>(loaded.Value()) : nullptr;
    }

    engine::ContentLibrary content;
};

struct RowCase {
    const char* path;
    RT offer;
};

// Each case instantiates a fresh row, gives it a simple list with one offer, so that nothing is
// left to chance, and destroys the row before the next case.
TEST_F(RewardsContentTest, EachRowShowsItsOffersPicturesInsideTheCopyAndReportsBothPresses) {
    for (const RowCase& c : {RowCase{"UI/Results/WinButtons", RT::RewardMultiplierX3},
                             RowCase{"UI/Results/WinButtons", RT::RewardMultiplierX5},
                             RowCase{"UI/Results/LoseButtons", RT::FillTheClip}}) {
        SCOPED_TRACE(c.path);
        engine::SceneObject* row = Copy(c.path);
        ASSERT_NE(row, nullptr);
        auto* controller = row->GetComponent<ButtonsResultController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->config);
        RewardedButton* reward = controller->rewardedButton.Get();
        ASSERT_NE(reward, nullptr);
        ASSERT_NE(controller->noThanksButton.Get(), nullptr);
        // The reference must lead to the button inside this copy; one still pointing into the
        // template would have another parent.
        EXPECT_EQ(&reward->GetSceneObject().GetTransform().parent()->GetSceneObject(), row);

        RewardedTypesData data;
        data.emplace(RewardedRank::Simple, std::vector{c.offer});
        controller->Setup(data);
        const auto view = reward->rewardedTypeViews.find(c.offer);
        ASSERT_NE(view, reward->rewardedTypeViews.end());
        ASSERT_NE(view->second.Get(), nullptr);
        EXPECT_EQ(view->second->GetTransform().parent(), &reward->GetTransform()) << "the copy's own view";
        EXPECT_TRUE(view->second->ActiveInHierarchy());
        EXPECT_TRUE(reward->GetSceneObject().GetComponentsInChildren<engine::Label>(false).size() > 0);
        // Only the multiplier offers have a text to compare; FillTheClip is no multiplier.
        if (c.offer != RT::FillTheClip) {
            EXPECT_EQ(reward->rewardMultiplierText->text(), c.offer == RT::RewardMultiplierX5 ? "x5" : "x3");
        }

        std::vector<RT> closed;
        // The handler writes to a local of this iteration, so the row must be gone before the
        // iteration ends.
        controller->ButtonClickedWithRewardCallback.Subscribe([&closed](RT type) { closed.push_back(type); });
        StepFrames();
        // The reward button is pressed first, yet it also reports None instead of the offer,
        // because no level is running. Two entries show that each press reports exactly once.
        reward->button->OnPointerClick({});
        controller->noThanksButton->button->OnPointerClick({});
        EXPECT_EQ(closed, (std::vector{RT::None, RT::None})) << "no level: both close without a reward";
        world->Destroy(row);
        StepFrames();
    }
}

TEST_F(RewardsContentTest, EveryWeaponHasTwoSkinsWithTheirOwnLookAndIcon) {
    engine::SceneObject* start = nullptr;
    auto built = content.BuildScene("Start");
    ASSERT_TRUE(built) << built.Error();
    // Each root is handed over to the world, and `start` ends up as the last one. The controller
    // is searched for under that root only; a scene without roots leaves null for the assertion.
    for (auto& object : built.Value()) start = world->Attach(std::move(object));
    ASSERT_NE(start, nullptr);
    auto* skins = start->GetComponentInChildren<SkinsController>(true);
    ASSERT_NE(skins, nullptr);
    ASSERT_NE(skins->skinWindowTemplate.Get(), nullptr);
    // Declared outside the loop so that an id must be unique across all five weapon types, not
    // just within one. insert() returns false in `second` for a repeated id.
    std::set<std::string> ids;
    for (int type = 0; type <= 4; ++type) {
        const auto entry = skins->skinConfigsData.find(static_cast<WeaponType>(type));
        ASSERT_NE(entry, skins->skinConfigsData.end()) << type;
        EXPECT_GE(entry->second.size(), 2u);
        for (const auto& skin : entry->second) {
            ASSERT_NE(skin, nullptr);
            // A skin filed under the wrong weapon's key is caught here, as it names its own type.
            EXPECT_EQ(skin->WeaponType(), static_cast<WeaponType>(type));
            EXPECT_TRUE(ids.insert(skin->Id()).second) << skin->Id();
            ASSERT_NE(skin->Template().Get(), nullptr) << skin->Id();
            EXPECT_NE(skin->Template()->GetComponent<Weapon>(), nullptr) << skin->Id();
            ASSERT_NE(skin->Icon(), nullptr) << skin->Id();
        }
    }
}

TEST_F(RewardsContentTest, TheSkinWindowTurnsItsRaysAndShowsTheIcon) {
    engine::SceneObject* copy = Copy("UI/Skins/SkinWindow");
    ASSERT_NE(copy, nullptr);
    auto* window = copy->GetComponent<SkinWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->raysTransform.Get(), nullptr);
    ASSERT_NE(window->takeButton.Get(), nullptr);
    ASSERT_NE(window->loseButton.Get(), nullptr);
    auto icon = Asset<engine::Texture2D>("skins/RpgRoyal");
    window->Setup(icon);
    EXPECT_EQ(window->icon->sprite, icon);
    // Held by value, so it keeps the old rotation while the window's own turns during the stepped
    // second.
    const engine::Quaternion before = window->raysTransform->rotation();
    StepSeconds(1.0f);
    EXPECT_NE(window->raysTransform->rotation(), before);
}

}  // namespace
