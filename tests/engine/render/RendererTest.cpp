/*
 * Checks the state that renderers, filters and particle systems keep as objects are copied,
 * changed and switched on and off. The first tests follow the split between shared assets and
 * private copies: asking for an own material or mesh makes a copy, and edits to it must not reach
 * the shared one. The others step the world in frames of 1/60 s to check material fades and
 * particle playback.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::ParticleSystem;

class RendererTest : public testing_support::WorldFixture {};

TEST_F(RendererTest, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Flash", Color(1, 0, 0, 1));
    engine::SceneObject* a = world->CreateObject("a");
    auto* rendererA = a->AddComponent<MeshRenderer>(shared);
    engine::SceneObject* b = world->Instantiate(*a);
    auto* rendererB = b->GetComponent<MeshRenderer>();
    ASSERT_NE(rendererB, nullptr);
    EXPECT_EQ(rendererB->sharedMaterial(), shared);  // copies of an object share its material

    // Asking for the own material has a side effect: the copy replaces the shared one on this
    // renderer, which is why a later clone of the object starts out with the copy.
    auto own = rendererA->material();
    EXPECT_NE(own, shared);
    EXPECT_NE(own->GetInstanceID(), shared->GetInstanceID());
    EXPECT_EQ(rendererA->material(), own);  // made once
    own->SetColor(Color(0, 1, 0, 0.5f));
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(rendererB->sharedMaterial()->color(), Color(1, 0, 0, 1));

    // A copy of an object with its own material shares that one until it asks for its own.
    auto* rendererC = world->Instantiate(*a)->GetComponent<MeshRenderer>();
    ASSERT_NE(rendererC, nullptr);
    EXPECT_EQ(rendererC->sharedMaterial(), own);
    // Ownership does not travel with the clone. If it did, both renderers would edit one material
    // in the belief that it was their own.
    EXPECT_NE(rendererC->material(), own);

    rendererA->SetSharedMaterial(shared);  // back to the shared one: a later copy is fresh again
    EXPECT_NE(rendererA->material(), own);
}

TEST_F(RendererTest, ARendererFindsItsFilterAgainWhenTheFilterIsReplaced) {
    engine::SceneObject* object = world->CreateObject("cube");
    auto* renderer = object->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->filter(), nullptr);
    auto* first = object->AddComponent<engine::MeshFilter>(engine::Mesh::CreateCube());
    EXPECT_EQ(renderer->filter(), first);
    world->DestroyImmediate(first);
    // The lookup must not keep returning the destroyed filter, and it must also pick up one that
    // is added later.
    EXPECT_EQ(renderer->filter(), nullptr);
    auto* second = object->AddComponent<engine::MeshFilter>();
    EXPECT_EQ(renderer->filter(), second);
    // A copy of the object finds the copy's filter, not the original's.
    engine::SceneObject* copy = world->Instantiate(*object);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->filter(), copy->GetComponent<engine::MeshFilter>());
}

TEST_F(RendererTest, MeshFilterOwnMeshIsACopy) {
    auto cube = engine::Mesh::CreateCube();
    auto* filter = world->CreateObject("cube")->AddComponent<engine::MeshFilter>(cube);
    // The copy is made by this call and kept by the filter, so clearing it empties the filter's
    // mesh and leaves the cube with its 24 vertices.
    filter->mesh().Clear();
    EXPECT_EQ(cube->vertexCount(), 24);
    EXPECT_EQ(filter->sharedMesh()->vertexCount(), 0);
}

TEST_F(RendererTest, MaterialTweensFadeAlphaOnlyOrWholeColour) {
    auto& tweens = engine::TweenSystem::Of(*world);
    auto fading = std::make_shared<Material>("Fade", Color(0.2f, 0.4f, 0.6f, 0.0f));
    auto tinted = std::make_shared<Material>("Tint", Color(0, 0, 0, 1));
    // The linear ease makes the midpoint easy to state: 15 frames are 0.25 s of 0.5 s, so alpha is
    // 0.8 / 2 = 0.4. An OutQuad ease would already be at 0.6.
    engine::TweenFade(tweens, fading, 0.8f, 0.5f).SetEase(engine::Ease::Linear);
    engine::TweenColor(tweens, tinted, Color(1, 0.5f, 0, 0), 0.5f);
    StepFrames(15);
    EXPECT_NEAR(fading->color().a, 0.4f, 1e-4);
    StepFrames(15);
    EXPECT_EQ(fading->color(), Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(tinted->color(), Color(1, 0.5f, 0, 0));
    // A null material gives an inactive tween rather than a failure, so callers need not check
    // first.
    EXPECT_FALSE(engine::TweenFade(tweens, nullptr, 1.0f, 1.0f).IsActive());
}

TEST_F(RendererTest, ParticlePlaybackFollowsDurationLoopAndActivity) {
    engine::SceneObject* effect = world->CreateObject("explosion");
    auto* burst = effect->AddComponent<ParticleSystem>();  // plays on awake by default
    burst->SetDuration(0.5f);
    engine::SceneObject* sparks = world->CreateObject("sparks", &effect->GetTransform());
    sparks->SetActive(false);  // configured before it wakes, as content would be
    auto* loop = sparks->AddComponent<ParticleSystem>();
    loop->SetPlayOnAwake(false);
    loop->SetLoop(true);
    loop->SetDuration(0.2f);
    sparks->SetActive(true);
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_FALSE(loop->IsPlaying());

    burst->Play();  // with its children
    // The first play was the one on awake; calling again while it is playing counts as a new
    // start.
    EXPECT_EQ(burst->playCount(), 2);
    EXPECT_TRUE(loop->IsPlaying());
    // 31 frames are about 0.517 s, just past the burst's 0.5 s. The loop has wrapped twice by then
    // and stands near 0.117 s, so its time stays below its duration.
    StepFrames(31);
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_LT(loop->time(), 0.2f);

    effect->SetActive(false);  // back to the pool
    EXPECT_FALSE(loop->IsPlaying());
    effect->SetActive(true);  // out again: the burst replays on its own
    EXPECT_TRUE(burst->IsPlaying());
    // The loop had been started through its parent, but being reactivated does not resume it,
    // because it does not play on awake.
    EXPECT_FALSE(loop->IsPlaying());
    burst->Stop();
    EXPECT_FALSE(burst->IsPlaying());
}

}  // namespace
