#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Label;
class SimulatedAdNetwork;
}  // namespace engine

namespace cubeshot {

/// The simulated ad network's face in the window: while an ad is on screen, a full-screen panel
/// over everything (it takes every touch) with the ad's kind, a countdown and a close button.
/// Closing a rewarded video before its countdown ends forfeits the reward; at the end the panel
/// says the reward was earned and waits for the close button (the window runs the network with
/// `autoClose` off). Builds its widgets itself before its first frame; without a simulated network in the
/// world it stays hidden.
class SimulatedAdPanel : public engine::ComponentOf<SimulatedAdPanel> {
public:
    /// Draws over every screen and window of the game.
    static constexpr int kSortingOrder = 10000;
    static constexpr const char* kCloseText = "Close";

    /// The text of the countdown line for a kind, the seconds left and whether a reward was
    /// earned.
    static std::string CountdownText(bool rewarded, float remainingSeconds, bool rewardEarned);

    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor&) {}

    // The widgets it built.
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Label> titleLabel;
    engine::Ref<engine::Label> countdownLabel;
    engine::Ref<engine::Button> closeButton;

private:
    engine::SimulatedAdNetwork* Network() const;
    void Build();
    void OnCloseClicked();
};

}  // namespace cubeshot
