/*
 * Drives a bullet's two cube detectors by hand, without launching a bullet: the trigger sphere
 * that lists the cubes inside it and the path test that reports the first cube crossed. Each test
 * puts a bare object beside the shared row of cubes, moves it and steps the world. A move or a
 * radius change is checked only after a step, as that is when the detectors notice it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "DestructionFixture.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/BulletCollider.h"
#include "game/weapons/BulletCubeHitRegistrator.h"

namespace weapons_test {
namespace {

using engine::Vector3;

/// Four intact cubes in a row at x = -2, 0, 2 and 4.
class BulletPiecesTest : public destruction_test::DestructionFixture {
protected:
    BulletPiecesTest() {
        BuildPool();
        controller =
            &Sculpture({{-2.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {2.0f, 0.5f, 0.0f}, {4.0f, 0.5f, 0.0f}});
    }

    /// The listed cubes; those that entered in one physics step are sorted among themselves
    /// from `first` on.
    std::vector<const cubeshot::Cube*> Listed(const cubeshot::BulletCollider& bullet,
                                              std::size_t first = 0) const {
        std::vector<const cubeshot::Cube*> cubes;
        for (const auto& cube : bullet.CollisionCubes()) cubes.push_back(cube.Get());
        // Cubes that enter in one step have no order to rely on, so Listed and Cubes both sort
        // that tail by address and can be compared. Entries before `first` keep their places and
        // still test the order of entry. The bounds check keeps begin() + first from passing the
        // end of a list shorter than expected.
        if (first < cubes.size()) std::sort(cubes.begin() + static_cast<std::ptrdiff_t>(first), cubes.end());
        return cubes;
    }
    /// The cubes at `indices`, sorted from `first` on.
    std::vector<const cubeshot::Cube*> Cubes(std::vector<std::size_t> indices, std::size_t first = 0) const {
        std::vector<const cubeshot::Cube*> cubes;
        for (const std::size_t index : indices) cubes.push_back(At(index));
        if (first < cubes.size()) std::sort(cubes.begin() + static_cast<std::ptrdiff_t>(first), cubes.end());
        return cubes;
    }
    /// Long enough for one physics step.
    void Step() { StepSeconds(0.05f); }
    const cubeshot::Cube* At(std::size_t index) const { return &CubeAt(*controller, index); }

    cubeshot::DestructionController* controller = nullptr;
};

TEST_F(BulletPiecesTest, TheBulletColliderListsTheCubesInsideItsSphereAsItGrowsAndMoves) {
    engine::SceneObject* object = world->CreateObject("Bullet");
    object->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    auto* sphere = object->AddComponent<engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.25f);
    auto* bullet = object->AddComponent<cubeshot::BulletCollider>();
    Step();
    EXPECT_EQ(Listed(*bullet), Cubes({1}));

    // The sphere now spans x = -1.8 to 1.8, enough to touch the cubes centred at -2 and 2 but not
    // the one at 4. Cube 1 was listed a step earlier, so it must stay first.
    bullet->SetRadius(1.8f);
    Step();
    EXPECT_EQ(sphere->radius(), 1.8f);
    EXPECT_EQ(Listed(*bullet, 1), Cubes({1, 0, 2}, 1)) << "in the order they entered";

    // The span is now 1.7 to 5.3: cubes 0 and 1 drop out, and cube 2, already listed, comes before
    // the newcomer 3.
    object->GetTransform().SetPosition({3.5f, 0.5f, 0.0f});
    Step();
    EXPECT_EQ(Listed(*bullet, 1), Cubes({2, 3}, 1));

    // No step follows, so deactivation itself has to empty the list.
    object->SetActive(false);  // back to the pool
    EXPECT_TRUE(bullet->CollisionCubes().empty());
}

TEST_F(BulletPiecesTest, TheHitRegistratorReportsTheFirstCubeCrossedOnceThenSwitchesOff) {
    engine::SceneObject* object = world->CreateObject("Bullet");
    object->GetTransform().SetPosition({-6.0f, 0.5f, 0.0f});
    auto* registrator = object->AddComponent<cubeshot::BulletCubeHitRegistrator>();
    registrator->SetCubeLayerMask(1u << kCubeLayer);
    std::vector<const cubeshot::Cube*> hits;
    registrator->CubeHitted.Subscribe([&hits](cubeshot::Cube& cube) { hits.push_back(&cube); });

    object->GetTransform().SetPosition({-4.0f, 0.5f, 0.0f});
    Step();
    EXPECT_TRUE(hits.empty()) << "switched off: nothing is tested";

    registrator->SwitchOn();
    object->GetTransform().SetPosition({-3.0f, 0.5f, 0.0f});
    Step();
    EXPECT_TRUE(hits.empty()) << "the segment ends before the first cube";
    EXPECT_TRUE(registrator->IsActive());

    // One jump passes three cubes and ends beyond them, so the hit must come from the path and not
    // from the end position.
    object->GetTransform().SetPosition({3.0f, 0.5f, 0.0f});  // crosses the cubes at -2, 0 and 2
    Step();
    EXPECT_EQ(hits, (std::vector{At(0)}));
    EXPECT_FALSE(registrator->IsActive());

    // Crosses the same cubes on the way back; a registrator still switched on would add a second
    // hit.
    object->GetTransform().SetPosition({-3.0f, 0.5f, 0.0f});
    Step();
    EXPECT_EQ(hits.size(), 1u);
}

}  // namespace
}  // namespace weapons_test
