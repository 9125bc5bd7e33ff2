/*
 * Checks the world's clock, message delivery, lookups and end-of-frame order, along with Random
 * ranges and type names. Ticker counts the callbacks it receives, and a test steps frames or calls
 * the world directly and then reads the counts.
 */
#include <gtest/gtest.h>

#include <set>

#include "WorldFixture.h"
#include "engine/core/Random.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace outer::inner {
// Sits outside the unnamed namespace so that its full name is plain outer::inner::Named.
struct Named {};
}  // namespace outer::inner

namespace {

class Ticker : public engine::ComponentOf<Ticker> {
public:
    int fixed = 0, updates = 0, pauses = 0, quits = 0;
    bool lastPause = false;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override {
        ++pauses;
        lastPause = paused;
    }
    void OnApplicationQuit() override { ++quits; }
};

using WorldTest = testing_support::WorldFixture;

TEST_F(WorldTest, FixedStepsAccumulateAtTheConfiguredRate) {
    auto* ticker = world->CreateObject("t")->AddComponent<Ticker>();
    StepFrames(60);  // one second at 60 frames, physics at 50 steps a second
    EXPECT_EQ(ticker->updates, 60);
    EXPECT_EQ(ticker->fixed, 50);
    world->GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    StepFrames(60);
    // 60 more steps on top of 50 make 110; time left over from the old rate and rounding may shift
    // it by one.
    EXPECT_NEAR(ticker->fixed, 110, 1);
}

TEST_F(WorldTest, TimeScaleScalesDeltaTime) {
    world->GetTime().SetTimeScale(0.5f);
    StepFrames(60);
    // 60 frames of 1/60 s at half speed add up to 0.5 s.
    EXPECT_NEAR(world->GetTime().time(), 0.5, 1e-5);
    EXPECT_FLOAT_EQ(world->GetTime().unscaledDeltaTime(), kFrame);
    world->GetTime().SetTimeScale(0.0f);
    StepFrames(1);
    EXPECT_EQ(world->GetTime().deltaTime(), 0.0f);
}

TEST_F(WorldTest, PauseAndQuitReachActiveEnabledComponentsOnly) {
    auto* on = world->CreateObject("on")->AddComponent<Ticker>();
    auto* off = world->CreateObject("off")->AddComponent<Ticker>();
    off->GetSceneObject().SetActive(false);
    world->SendApplicationPause(true);
    world->SendApplicationQuit();
    EXPECT_EQ(on->pauses, 1);
    EXPECT_TRUE(on->lastPause);
    EXPECT_EQ(on->quits, 1);
    EXPECT_EQ(off->pauses, 0);
}

TEST_F(WorldTest, FindsComponentsByTypeAndObjectsById) {
    auto* a = world->CreateObject("a")->AddComponent<Ticker>();
    // A child of a, deactivated itself below, so the lookup must skip it unless asked for inactive
    // objects.
    auto* hidden = world->CreateObject("hidden", &a->GetTransform())->AddComponent<Ticker>();
    hidden->GetSceneObject().SetActive(false);
    EXPECT_EQ(world->FindObjectsOfType<Ticker>().size(), 1u);
    EXPECT_EQ(world->FindObjectsOfType<Ticker>(true).size(), 2u);
    EXPECT_EQ(world->FindObjectOfType<Ticker>(), a);
    EXPECT_EQ(world->FindObjectByInstanceId(hidden->GetSceneObject().GetInstanceID()),
              &hidden->GetSceneObject());
    // 0 is no object's id, so the lookup yields null.
    EXPECT_EQ(world->FindObjectByInstanceId(0), nullptr);
}

TEST_F(WorldTest, EndOfFrameActionsRunAfterDeferredDestruction) {
    auto* doomed = world->CreateObject("doomed");
    engine::Ref<engine::SceneObject> ref(doomed);
    // Starts true so that the final false proves the action ran and found the object gone.
    bool aliveAtEnd = true;
    world->Destroy(doomed);
    world->PostEndOfFrame([&] { aliveAtEnd = ref.IsAlive(); });
    StepFrames(1);
    EXPECT_FALSE(aliveAtEnd);
}

TEST(RandomTest, RangesHonourTheirBounds) {
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = random.Range(-1.0f, 1.0f);
        // Float ranges may include the upper bound, while integer ranges exclude it.
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // 0, 1 and 2 must each turn up within the 2000 draws.
    EXPECT_EQ(seen.size(), 3u);
    // Equal bounds give that value back, although the upper bound is otherwise excluded.
    EXPECT_EQ(random.Range(5, 5), 5);
    engine::Random a(99), b(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(TypeNameTest, FullAndShortNames) {
    EXPECT_EQ(engine::TypeName<outer::inner::Named>(), "outer::inner::Named");
    EXPECT_EQ(engine::ShortTypeName("outer::inner::Named"), "Named");
    // Qualifiers are cut before the template bracket; b:: inside it stays.
    EXPECT_EQ(engine::ShortTypeName("a::List<b::C>"), "List<b::C>");
}

}  // namespace
