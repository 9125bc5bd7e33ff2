/*
 * Mirrors the simulated ad network's current ad as a panel of widgets made in code. Start builds
 * the widgets if there are none, hooks up the close button and hides the panel; Update then polls
 * the network and shows, fills or hides the panel to match. No ad state is kept here: a click on
 * the close button only asks the network to close, and the panel disappears once Update finds no
 * current ad.
 */
#include "services/SimulatedAdPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace cubeshot {

namespace {

// The anchors are fractions of the parent, and a zero size delta makes the rectangle fill exactly
// the area between them: {0.05, 0.55} to {0.95, 0.7} covers 90 % of the width and 15 % of the
// height.
engine::RectTransform& Stretch(engine::SceneObject& object, engine::Vector2 min, engine::Vector2 max) {
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchors(min, max);
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return *rect;
}

engine::Label* AddLabel(engine::SceneObject& object, const std::string& text, float size) {
    auto* label = object.AddComponent<engine::Label>();
    label->SetText(text);
    label->fontSize = size;
    // Keeps text out of touch handling, so the caption lying over the close button does not take
    // the button's touches.
    label->raycastTarget = false;
    return label;
}

}  // namespace

std::string SimulatedAdPanel::CountdownText(bool rewarded, float remainingSeconds, bool rewardEarned) {
    if (rewarded && rewardEarned) return "Reward earned";
    // Rounding up keeps a 1 on show until the time has run out: 2.1 s reads as 3 and 0.2 s as 1.
    // Negative values are clamped to 0, which gives "Ad over", also for a rewarded ad whose reward
    // is not marked as earned.
    const int seconds = static_cast<int>(std::ceil(std::max(remainingSeconds, 0.0f)));
    if (seconds == 0) return "Ad over";
    return rewarded ? fmt::format("Reward in {0}", seconds) : fmt::format("Ad ends in {0}", seconds);
}

engine::SimulatedAdNetwork* SimulatedAdPanel::Network() const {
    return GetWorld().GetSystem<engine::SimulatedAdNetwork>();
}

void SimulatedAdPanel::Start() {
    // The panel may be assigned already, for instance by RemapReferences on a copy; building again
    // would add a second set of widgets.
    if (!panel.IsAssigned()) Build();
    if (auto* button = closeButton.Get()) button->onClick.Subscribe(this, &SimulatedAdPanel::OnCloseClicked);
    if (auto* root = panel.Get()) root->SetActive(false);
}

void SimulatedAdPanel::Build() {
    auto& world = GetWorld();
    // A child object is what gets switched on and off, so the object carrying this component stays
    // active while the panel is hidden.
    auto* root = world.CreateObject("Ad panel", &GetTransform());
    Stretch(*root, {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;

    auto* shade = world.CreateObject("Shade", &root->GetTransform());
    Stretch(*shade, {0.0f, 0.0f}, {1.0f, 1.0f});
    shade->AddComponent<engine::Image>()->color = engine::Color{0.06f, 0.07f, 0.1f, 0.96f};

    auto* title = world.CreateObject("Title", &root->GetTransform());
    Stretch(*title, {0.05f, 0.55f}, {0.95f, 0.7f});
    titleLabel = AddLabel(*title, "Advertisement", 48.0f);

    auto* countdown = world.CreateObject("Countdown", &root->GetTransform());
    Stretch(*countdown, {0.05f, 0.42f}, {0.95f, 0.52f});
    countdownLabel = AddLabel(*countdown, "", 36.0f);

    auto* close = world.CreateObject("Close", &root->GetTransform());
    auto& closeRect = Stretch(*close, {0.5f, 0.2f}, {0.5f, 0.2f});
    // Both anchors are the same point, which leaves no area to fill, so the button gets an
    // explicit size. This must follow Stretch, which resets the size delta to zero.
    closeRect.SetSizeDelta({220.0f, 80.0f});
    auto* closeImage = close->AddComponent<engine::Image>();
    closeImage->color = engine::Color{0.85f, 0.3f, 0.25f, 1.0f};
    auto* button = close->AddComponent<engine::Button>();
    button->targetGraphic = closeImage;
    closeButton = button;
    auto* closeText = world.CreateObject("Text", &close->GetTransform());
    Stretch(*closeText, {0.0f, 0.0f}, {1.0f, 1.0f});
    AddLabel(*closeText, kCloseText, 32.0f);

    panel = root;
}

// Passes each widget reference through the clone map, so that a copied panel drives the copied
// widgets. A new widget reference needs a line here too.
void SimulatedAdPanel::RemapReferences(const engine::CloneMap& map) {
    panel = map.Remap(panel.Get());
    titleLabel = map.Remap(titleLabel.Get());
    countdownLabel = map.Remap(countdownLabel.Get());
    closeButton = map.Remap(closeButton.Get());
}

void SimulatedAdPanel::Update() {
    auto* root = panel.Get();
    if (root == nullptr) return;
    const auto* network = Network();
    const bool showing = network != nullptr && network->CurrentAd().has_value();
    // SetActive is called just when the state changes, not on every frame an ad is up or absent.
    if (root->ActiveSelf() != showing) root->SetActive(showing);
    if (!showing) return;
    // Past the return above, showing guarantees a network and a current ad; both dereferences rely
    // on it.
    const auto& ad = *network->CurrentAd();
    const bool rewarded = ad.kind == engine::SimulatedAdNetwork::AdKind::Rewarded;
    if (auto* title = titleLabel.Get()) title->SetText(rewarded ? "Rewarded video" : "Advertisement");
    if (auto* countdown = countdownLabel.Get())
        countdown->SetText(CountdownText(rewarded, ad.Remaining(), ad.rewardEarned));
}

void SimulatedAdPanel::OnCloseClicked() {
    if (auto* network = Network()) network->Close();
}

}  // namespace cubeshot
