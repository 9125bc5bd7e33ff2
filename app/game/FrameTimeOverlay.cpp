/*
 * Sums frame timings while the overlay is shown and rewrites one label each time a batch is full.
 * Toggle builds the objects on demand and clears the sums; AddFrame fills them. The objects are
 * created in the world and held here through refs, so both methods check that theirs still exists.
 */
#include "app/game/FrameTimeOverlay.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace cubeshot {
namespace {

// Counted in displayed frames: half a second at 60 per second, a quarter at 120.
constexpr int kSamplesPerUpdate = 30;

}  // namespace

void FrameTimeOverlay::Build() {
    engine::SceneObject* root = world_.CreateObject("Frame time overlay");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = 10000;
    world_.DontDestroyOnLoad(root);

    engine::SceneObject* panel = world_.CreateObject("Panel", &root->GetTransform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({8, -8});
    rect->SetSizeDelta({250, 74});
    auto* background = panel->AddComponent<engine::Image>();
    background->color = engine::Color(0.0f, 0.0f, 0.0f, 0.55f);
    background->raycastTarget = false;

    engine::SceneObject* text = world_.CreateObject("Figures", &panel->GetTransform());
    auto* textRect = text->AddComponent<engine::RectTransform>();
    textRect->SetAnchors({0, 0}, {1, 1});
    textRect->SetSizeDelta({-16, -10});
    auto* label = text->AddComponent<engine::Label>();
    label->fontSize = 18.0f;
    label->alignment = engine::TextAlignment::UpperLeft;
    label->raycastTarget = false;
    label->SetText("frame -\nphysics -\ndraw calls -");
    root_ = root;
    label_ = label;
}

void FrameTimeOverlay::Toggle() {
    shown_ = !shown_;
    // Builds on the first showing, and again if the root has been destroyed since; a hidden
    // overlay is kept and only reactivated.
    if (shown_ && !root_.IsAlive()) Build();
    if (engine::SceneObject* root = root_.Get()) root->SetActive(shown_);
    frameMs_ = physicsMs_ = 0.0;
    samples_ = 0;
}

void FrameTimeOverlay::AddFrame(double frameMs, double physicsMs, int drawCalls) {
    if (!shown_) return;
    frameMs_ += frameMs;
    physicsMs_ += physicsMs;
    if (++samples_ < kSamplesPerUpdate) return;
    // The two times are means over the batch, while the draw call count is that of its last frame
    // alone.
    if (engine::Label* label = label_.Get())
        label->SetText(fmt::format("frame {:.1f} ms\nphysics {:.2f} ms\ndraw calls {}", frameMs_ / samples_,
                                   physicsMs_ / samples_, drawCalls));
    frameMs_ = physicsMs_ = 0.0;
    samples_ = 0;
}

}  // namespace cubeshot
