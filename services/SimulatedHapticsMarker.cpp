/*
 * Flashes a dot on screen for simulated haptic impacts. Start builds the dot fully transparent and
 * subscribes to the haptics' Played signal; OnImpact sets its alpha to 1 and Update lowers it back
 * to 0. That alpha is the whole state of the effect, so an impact during a fade simply starts it
 * over.
 */
#include "services/SimulatedHapticsMarker.h"

#include <algorithm>

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/platform/SimulatedHaptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace cubeshot {

void SimulatedHapticsMarker::Start() {
    auto* haptics = GetWorld().GetSystem<engine::SimulatedHaptics>();
    // Returning before the build leaves dot unassigned, which Update takes as nothing to do.
    if (haptics == nullptr) return;
    if (!dot.IsAssigned()) {
        auto& world = GetWorld();
        auto* root = world.CreateObject("Haptics marker", &GetTransform());
        auto* rootRect = root->AddComponent<engine::RectTransform>();
        rootRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rootRect->SetSizeDelta({0.0f, 0.0f});
        root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
        auto* object = world.CreateObject("Dot", &root->GetTransform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        // Anchor and pivot are both the top-left corner, so the offset below places the dot's own
        // corner 12 units right of and 12 below it.
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->SetPivot({0.0f, 1.0f});
        rect->SetAnchoredPosition({12.0f, -12.0f});
        rect->SetSizeDelta({18.0f, 18.0f});
        auto* image = object->AddComponent<engine::Image>();
        image->sprite = engine::LoadResource<engine::Texture2D>(world, "ui/circle");  // none: a square
        image->color = engine::Color{1.0f, 0.85f, 0.2f, 0.0f};
        image->raycastTarget = false;
        dot = image;
    }
    haptics->Played.Subscribe(this, &SimulatedHapticsMarker::OnImpact);
}

void SimulatedHapticsMarker::RemapReferences(const engine::CloneMap& map) {
    dot = map.Remap(dot.Get());
}

void SimulatedHapticsMarker::OnImpact(engine::Haptics::Impact) {
    if (auto* image = dot.Get()) image->SetAlpha(1.0f);
}

void SimulatedHapticsMarker::Update() {
    auto* image = dot.Get();
    if (image == nullptr || image->alpha() <= 0.0f) return;
    // Unscaled time lets the fade run on when game time is slowed or paused. At 60 frames per
    // second a step is about 0.11, so the dot is gone after some nine frames.
    const float step = GetWorld().GetTime().unscaledDeltaTime() / kFadeSeconds;
    image->SetAlpha(std::max(0.0f, image->alpha() - step));
}

void SimulatedHapticsMarker::OnDestroy() {
    if (auto* haptics = GetWorld().GetSystem<engine::SimulatedHaptics>())
        haptics->Played.Unsubscribe(this, &SimulatedHapticsMarker::OnImpact);
}

}  // namespace cubeshot
