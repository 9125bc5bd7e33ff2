/*
 * Drops cubes into holes under real physics and checks what each swallowed cube brings: money,
 * level earnings, a money piece and a rising popup. Level() builds the scene, KnockLoose frees a
 * cube and the stepped time carries it down into the hole. Pieces stay listed on the hole up to a
 * limit, while popups go back to the pool by themselves. A manager over the holes sets the price,
 * switches paying off and clears pieces and popups on a reset without touching the money.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DestructionFixture.h"

namespace destruction_test {
namespace {

using cubeshot::PooledObjectType;
using engine::Vector3;

/// A floor with one hole at the origin and a column of cubes above it.
class CubeHoleTest : public DestructionFixture {
protected:
    // Builds pool, floor, hole and sculpture before the manager, so the manager finds its hole in
    // place. Meant to be called once per test, as each call adds another listener to the money
    // record.
    void Level(int cubes, int cubeCost = 1) {
        BuildPool();
        Floor(0.0f, 0.0f, 3.0f);
        hole = &Hole(0.0f, 0.0f);
        std::vector<Vector3> column;
        // Cube i starts at height 2 + 2i, so three cubes hang at 2, 4 and 6 and cube 0 is the
        // lowest.
        for (int i = 0; i < cubes; ++i) column.emplace_back(0.0f, 2.0f + 2.0f * static_cast<float>(i), 0.0f);
        controller = &Sculpture(column);
        manager = &HoleManager(cubeCost);
        // The list holds running totals, not single payments: 3 followed by 1 is noted as 3, 4.
        // The listener is added last, so nothing from the building of the level is recorded.
        money.clear();
        playerDb->moneyAmount.DataChanged.Subscribe([this](int value) { money.push_back(value); });
    }

    /// Knocks the cubes loose from the bottom up and lets them fall into the hole, one by one.
    void DropAll() {
        for (const auto& ref : controller->AllCubes()) {
            cubeshot::Cube* cube = ref.Get();
            // A failed ASSERT leaves only this helper; the test that called it carries on.
            ASSERT_NE(cube, nullptr);
            KnockLoose(*cube);
        }
        // All cubes were freed in the same frame and arrive one after another only because they
        // start at different heights. Four seconds also let the popups finish and leave the
        // screen.
        StepSeconds(4.0f);
    }

    std::vector<cubeshot::IncomeView*> ShownPopups() const {
        std::vector<cubeshot::IncomeView*> shown;
        // A popup that has returned to the pool is switched off, so the active ones are those on
        // display.
        for (auto* view : world->FindObjectsOfType<cubeshot::IncomeView>())
            if (view->GetSceneObject().ActiveSelf()) shown.push_back(view);
        return shown;
    }

    cubeshot::CubeHole* hole = nullptr;
    cubeshot::DestructionController* controller = nullptr;
    cubeshot::CubeHoleManager* manager = nullptr;
    std::vector<int> money;
};

TEST_F(CubeHoleTest, RecordsLoadedAnewAreThoseThatGetPaidAndTheOldOnesDoNotDangle) {
    Level(1);
    // A second load registers new records and frees the old ones.
    auto reloaded = std::make_shared<cubeshot::PlayerDb>();
    reloaded->moneyAmount.Value(10);
    cubeshot::MC::Instance().Add<cubeshot::PlayerDb>(reloaded, cubeshot::SetMode::Force);
    // Gives up the fixture's own share of the first record, so a hole that still paid into it
    // would be caught. One cube at cost 1 then takes the new record from 10 to 11.
    playerDb.reset();
    KnockLoose(CubeAt(*controller, 0));
    StepSeconds(1.5f);
    EXPECT_EQ(reloaded->moneyAmount.Value(), 11);
    EXPECT_EQ(reloaded->currentLevelEarnings, 1);
}

TEST_F(CubeHoleTest, AFallingCubeIsSwallowedAndPaysWithAMoneyPieceAndAPopup) {
    Level(1);
    ASSERT_EQ(manager->Holes().size(), 1u);
    auto& cube = CubeAt(*controller, 0);
    StepSeconds(1.0f);
    EXPECT_TRUE(cube.GetSceneObject().ActiveSelf()) << "an intact cube stays put";
    EXPECT_TRUE(money.empty());

    KnockLoose(cube);
    StepSeconds(1.5f);
    EXPECT_FALSE(cube.GetSceneObject().ActiveSelf());
    EXPECT_EQ(money, std::vector<int>{1});
    EXPECT_EQ(playerDb->currentLevelEarnings, 1);
    ASSERT_EQ(hole->MoneyObjects().size(), 1u);
    const auto& piece = hole->MoneyObjects().front()->GetTransform();
    EXPECT_EQ(piece.position().z, 0.0f) << "pieces start at depth 0";
    const auto popups = ShownPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->Text(), "+1");
    EXPECT_EQ(popups[0]->GetTransform().position().z, -5.0f);

    // The popup rises and goes back to the pool with its own size; the piece freezes where it lies.
    const Vector3 scale = popups[0]->GetTransform().localScale();
    StepSeconds(1.7f);
    EXPECT_TRUE(ShownPopups().empty());
    // The pointer taken earlier can still be used, because a finished popup is switched off and
    // pooled, not destroyed.
    EXPECT_EQ(popups[0]->GetTransform().localScale(), Vector3(1.0f));
    EXPECT_NE(scale, Vector3(1.0f)) << "shown at a random size around its own";
    EXPECT_FALSE(hole->MoneyObjects().front()->IsActivated());
    const cubeshot::Money* first = hole->MoneyObjects().front().Get();
    ASSERT_NE(first, nullptr);
    const auto* pieceBody = first->GetSceneObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(pieceBody, nullptr);
    // A kinematic body is no longer moved by forces or collisions, which is what keeps the piece
    // where it came to rest. It remains in the hole's list.
    EXPECT_TRUE(pieceBody->isKinematic());
}

TEST_F(CubeHoleTest, AnInactiveHoleSwallowsWithoutPaying) {
    Level(1);
    manager->SwitchHolesActivity(false);
    // Compared again at the end: an unchanged number shows that no piece was even taken from the
    // pool, beyond none being listed.
    const std::size_t idlePieces = Idle(PooledObjectType::Dollar);
    DropAll();
    const cubeshot::Cube* cube = FindCube(*controller, 0);
    ASSERT_NE(cube, nullptr);
    EXPECT_FALSE(cube->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(money.empty());
    EXPECT_EQ(playerDb->currentLevelEarnings, 0);
    EXPECT_TRUE(hole->MoneyObjects().empty());
    EXPECT_TRUE(ShownPopups().empty());
    EXPECT_EQ(Idle(PooledObjectType::Dollar), idlePieces);
}

TEST_F(CubeHoleTest, TheMultiplierPaysThreeTimesUntilResetToDefault) {
    Level(2);
    // The base cost of 1 becomes 3 for the first cube. The second stays intact above until the
    // price is reset, then pays 1, which makes the total 4.
    manager->MultiplierCubeCost(3);
    cubeshot::Cube* first = FindCube(*controller, 0);
    cubeshot::Cube* second = FindCube(*controller, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    KnockLoose(*first);
    StepSeconds(1.5f);
    ASSERT_EQ(money, std::vector<int>{3});
    const auto popups = ShownPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->Text(), "+3");
    EXPECT_EQ(popups[0]->GetSceneObject().GetComponent<engine::WorldLabel>()->text(),
              "+3");  // what the player sees

    manager->ResetCubeCostToDefault();
    KnockLoose(*second);
    StepSeconds(2.0f);
    EXPECT_EQ(money, (std::vector<int>{3, 4}));
    EXPECT_EQ(playerDb->currentLevelEarnings, 4);
}

TEST_F(CubeHoleTest, TheTwentyFirstPieceHidesTheNineteenthAndTheOldestStay) {
    Level(21);
    std::vector<cubeshot::Money*> arrived;
    for (std::size_t i = 0; i < 21; ++i) {
        // Each falls alone, so arrival order is cube order.
        auto& cube = CubeAt(*controller, i);
        KnockLoose(cube);
        // Stops as soon as the cube is swallowed; the bound of 300 frames keeps a cube that misses
        // the hole from hanging the test.
        for (int frame = 0; frame < 300 && cube.GetSceneObject().ActiveSelf(); ++frame) StepFrames();
        ASSERT_FALSE(cube.GetSceneObject().ActiveSelf()) << "cube " << i;
        // The list stops growing at 20, so only the first twenty pieces are noted; the last one to
        // arrive is not in `arrived`.
        if (i < 20) {
            ASSERT_EQ(hole->MoneyObjects().size(), i + 1);
            arrived.push_back(hole->MoneyObjects().back().Get());
        }
    }
    EXPECT_EQ(money.size(), 21u);
    // The limit concerns the pieces on show and not the pay: all 21 cubes are paid for.
    EXPECT_EQ(money.back(), 21);
    const auto& kept = hole->MoneyObjects();
    ASSERT_EQ(kept.size(), 20u);
    // The piece at index 18, next to last in the full list, makes way. Indexes 0 to 17 stay, the
    // twentieth piece moves down to 18 and the new one takes 19.
    cubeshot::Money* nineteenth = arrived[18];
    EXPECT_FALSE(nineteenth->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [&](const auto& m) { return m.Get() == nineteenth; }));
    for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(kept[i].Get(), arrived[i]) << "piece " << i;
    EXPECT_EQ(kept[18].Get(), arrived[19]);
}

TEST_F(CubeHoleTest, ALimitBelowTwoStillPaysAndKeepsTheListWithinIt) {
    Level(3);
    // In a full list the next-to-last piece makes way, but a list of one has no such piece. This
    // is the edge where the limit must still hold and each cube must still pay.
    hole->SetMaxMoneyObjects(1);
    DropAll();
    EXPECT_EQ(money, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(hole->MoneyObjects().size(), 1u);
    for (const auto& ref : controller->AllCubes()) {
        const cubeshot::Cube* cube = ref.Get();
        ASSERT_NE(cube, nullptr);
        EXPECT_FALSE(cube->GetSceneObject().ActiveSelf());
    }
}

TEST_F(CubeHoleTest, ACubeFallingAcrossTwoHolesPaysOnce) {
    BuildPool();
    Floor(0.0f, 0.0f, 6.0f);
    Hole(-1.5f, 0.0f);
    Hole(1.5f, 0.0f);
    controller = &Sculpture({{0.0f, 2.0f, 0.0f}});  // right above the seam of the two triggers
    // Level() is not used here, so nothing fills `money` and the test reads the record itself.
    HoleManager();
    cubeshot::Cube* cube = FindCube(*controller, 0);
    ASSERT_NE(cube, nullptr);
    KnockLoose(*cube);
    StepSeconds(1.5f);
    EXPECT_FALSE(cube->GetSceneObject().ActiveSelf());
    EXPECT_EQ(playerDb->moneyAmount.Value(), 1);
    EXPECT_EQ(playerDb->currentLevelEarnings, 1);
    EXPECT_EQ(ShownPopups().size(), 1u);
}

TEST_F(CubeHoleTest, ARestartClearsPiecesAndPopupsAndKeepsTheMoney) {
    Level(3);
    DropAll();
    cubeshot::Cube* cube = FindCube(*controller, 0);
    ASSERT_NE(cube, nullptr);
    KnockLoose(*cube);  // already swallowed: inactive, nothing more happens
    ASSERT_EQ(hole->MoneyObjects().size(), 3u);
    ASSERT_EQ(money.back(), 3);
    // A popup still rising when the level restarts.
    controller->ResetCubesTransformToRandomDefault();
    KnockLoose(*cube);
    // Long enough for the lowest cube to reach the hole, too short for its popup to finish. The
    // three earlier popups ended during DropAll(), so exactly one is on show.
    StepSeconds(0.8f);
    ASSERT_EQ(ShownPopups().size(), 1u);
    // Collected before the reset, so that the popup it hides can still be examined afterwards.
    const std::vector<cubeshot::IncomeView*> before = world->FindObjectsOfType<cubeshot::IncomeView>(true);

    manager->Reset();
    EXPECT_TRUE(hole->MoneyObjects().empty());
    EXPECT_TRUE(hole->PopupsSequences().empty());
    EXPECT_TRUE(ShownPopups().empty());
    // The reset cuts the rise short, yet the popup must get its own size back, or its next use
    // would start from the random one.
    for (auto* view : before) EXPECT_EQ(view->GetTransform().localScale(), Vector3(1.0f));
    // Three cubes and then one more at cost 1 make 4, and the reset leaves that total as it is.
    EXPECT_EQ(money.back(), 4);
    EXPECT_EQ(playerDb->moneyAmount.Value(), 4);
    EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty());
}

}  // namespace
}  // namespace destruction_test
