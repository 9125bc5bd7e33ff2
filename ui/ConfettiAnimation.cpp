/*
 * Launches confetti pieces and cleans them up through paired tween sequences. PlayAnimation starts
 * the Burst routine, which calls CreatePiece for each piece; that gives the piece an endless spin
 * and a single flight. The end of the flight stops the spin and destroys the piece. The two lists
 * hold the handles of running sequences, so that OnDestroy can end them early.
 */
#include "ui/ConfettiAnimation.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

namespace cubeshot {

void ConfettiAnimation::PlayAnimation() {
    StartRoutine(Burst(engine::Ref<ConfettiAnimation>(this)));
}

engine::Routine ConfettiAnimation::Burst(engine::Ref<ConfettiAnimation> self) {
    co_await engine::Seconds{kStartDelay};
    // The component may be destroyed during a wait, so it is looked up through the Ref again after
    // every co_await.
    ConfettiAnimation* confetti = self.Get();
    if (confetti == nullptr) co_return;
    engine::TweenSystem::Of(confetti->GetWorld()).SetCapacity(kTweenCapacity, kTweenCapacity);
    if (confetti->confettiPartAmount <= 0) co_return;
    if (confetti->partTemplates.empty() || confetti->colors.empty()) {
        engine::Log::Error("Confetti needs at least one piece template and one colour", confetti);
        co_return;
    }
    // Read once, so changing the field does not alter a running burst. With 3, the pieces appear
    // on three successive frames, the first without an extra wait.
    const int amount = confetti->confettiPartAmount;
    for (int i = 0; i < amount; ++i) {
        if (i > 0) co_await engine::NextFrame{};
        confetti = self.Get();
        if (confetti == nullptr) co_return;
        confetti->CreatePiece();
    }
}

engine::Sequence ConfettiAnimation::SpinSequence(engine::Transform& piece) {
    engine::World& world = GetWorld();
    engine::Random& random = world.GetRandom();
    auto angles = [&random] {
        return engine::Vector3{static_cast<float>(random.Range(0, 360)),
                               static_cast<float>(random.Range(0, 360)),
                               static_cast<float>(random.Range(0, 360))};
    };
    auto& tweens = engine::TweenSystem::Of(world);
    engine::Sequence spin = tweens.NewSequence();
    spin.Append(tweens.LocalRotate(piece, angles(), kSpinStep).SetEase(engine::Ease::Linear));
    spin.Append(tweens.LocalRotate(piece, angles(), kSpinStep).SetEase(engine::Ease::Linear));
    // Two steps of 0.25 s make a loop of half a second; it never ends by itself, so whoever takes
    // the sequence has to kill it.
    spin.SetLoops(-1, engine::LoopType::Restart);
    return spin;
}

void ConfettiAnimation::CreatePiece() {
    engine::World& world = GetWorld();
    engine::Random& random = world.GetRandom();
    // The random indexes rely on Burst having checked that both lists have entries.
    const auto& pieceTemplate = partTemplates[random.Range(0, static_cast<int>(partTemplates.size()))];
    const engine::Color color = colors[random.Range(0, static_cast<int>(colors.size()))];
    engine::Image* templateImage = pieceTemplate.Get();
    if (templateImage == nullptr) {
        engine::Log::Error("Confetti piece template is missing", this);
        return;
    }
    engine::SceneObject* piece = world.Instantiate(templateImage->GetSceneObject(), &GetTransform());
    if (piece == nullptr) return;
    if (auto* image = piece->GetComponent<engine::Image>()) image->color = color;
    // Keeps the range from being empty when the bounds are equal or swapped: 20 and 40 give sizes
    // from 20 to 39, while 50 and 40 give low = 39 and so always 39.
    const int low = std::min(minImageSize, maxImageSize - 1);
    const float width = static_cast<float>(random.Range(low, std::max(maxImageSize, low + 1)));
    const float height = static_cast<float>(random.Range(low, std::max(maxImageSize, low + 1)));
    auto* rect = piece->GetComponent<engine::RectTransform>();
    if (rect != nullptr) {
        rect->SetAnchoredPosition(engine::Vector2{0.0f});
        rect->SetSizeDelta(engine::Vector2{width, height});
    }
    float x = 0.0f;
    float y = 0.0f;
    random.InsideUnitCircle(x, y);
    const float flightTime = random.Range(kMinFlightTime, kMaxFlightTime);

    engine::Sequence spin = SpinSequence(piece->GetTransform());
    sequencesRotate.push_back(spin);

    auto& tweens = engine::TweenSystem::Of(world);
    engine::Sequence flight = tweens.NewSequence();
    // The landing point lies within 750 units of the start: x = 0.6, y = -0.8 lands at (450,
    // -600). The time is drawn independently of the distance, so speeds differ.
    flight.Append(tweens.JumpLocal(piece->GetTransform(),
                                   engine::Vector3{x * kFlightDistance, y * kFlightDistance, 0.0f},
                                   kJumpHeight, 1, flightTime));
    engine::Ref<ConfettiAnimation> self(this);
    engine::Ref<engine::SceneObject> pieceRef(piece);
    // The callback needs the flight's own handle to find its entry in the list.
    auto thisFlight = std::make_shared<engine::Sequence>(flight);
    flight.OnComplete([self, pieceRef, spin, thisFlight]() mutable {
        if (auto* confetti = self.Get()) {
            std::erase(confetti->sequencesRotate, spin);
            std::erase(confetti->sequencesConfetti, *thisFlight);
        }
        spin.Kill(true);
        if (auto* object = pieceRef.Get()) object->GetWorld().Destroy(object);
    });
    sequencesConfetti.push_back(flight);
}

void ConfettiAnimation::OnDestroy() {
    // Completing a flight runs its callback, which edits the lists: work on copies.
    const auto spins = std::exchange(sequencesRotate, {});
    for (auto spin : spins) spin.Kill(true);
    const auto flights = std::exchange(sequencesConfetti, {});
    // Completing the flights, not just stopping them, is what destroys their pieces.
    for (auto flight : flights) flight.Kill(true);
}

}  // namespace cubeshot
