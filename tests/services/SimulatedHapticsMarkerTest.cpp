/*
 * Follows the marker's dot from dark to lit and back to dark over stepped frames, then destroys
 * the marker and checks that it has left the haptics event.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/platform/SimulatedHaptics.h"
#include "engine/ui/Image.h"
#include "services/SimulatedHapticsMarker.h"

namespace {

using namespace cubeshot;

TEST(SimulatedHapticsMarkerTest, TheDotLightsWithEachImpactAndFades) {
    engine::LogCapture log(false);
    engine::World world(1);
    auto& haptics = world.AddSystem<engine::SimulatedHaptics>();
    auto* marker = world.CreateObject("Marker")->AddComponent<SimulatedHapticsMarker>();
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(marker->dot);
    EXPECT_EQ(marker->dot->alpha(), 0.0f);
    haptics.PlayImpact(engine::Haptics::Impact::Medium);
    // No step lies between the impact and this check: the dot must light during the call itself.
    EXPECT_EQ(marker->dot->alpha(), 1.0f);
    // Twelve frames are 0.2 s, by which time the fade must have reached exactly zero.
    for (int i = 0; i < 12; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(marker->dot->alpha(), 0.0f);

    world.Destroy(&marker->GetSceneObject());
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(haptics.Played.ListenerCount(), 0u);
    haptics.PlayImpact(engine::Haptics::Impact::Medium);  // nobody to flash
    EXPECT_EQ(haptics.Count(), 2);
}

}  // namespace
