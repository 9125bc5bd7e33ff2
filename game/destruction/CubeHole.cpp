/*
 * Turns cubes that fall into the hole into money. Each cube entering the trigger is switched off,
 * and while the hole is active it also yields a pooled money piece, an income popup and a payment
 * to the player record. moneyObjects and popupsSequences remember what is on show, so that Reset
 * can clear it for the next run. Setup has to come first, since it finds the player record and
 * sets the price.
 */
#include "game/destruction/CubeHole.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenSystem.h"
#include "framework/MC.h"
#include "framework/ObjectPooler.h"
#include "game/destruction/Cube.h"
#include "game/destruction/IncomeView.h"
#include "game/destruction/Money.h"
#include "persistence/PlayerDb.h"

namespace cubeshot {

namespace {

/// Popups always stand in front of the sculpture.
constexpr float kPopupDepth = -5.0f;

}  // namespace

CubeHole::CubeHole() {
    popupsSequences.reserve(kPopupsCapacity);
}

void CubeHole::Setup(int cubeCost) {
    playerDb.Find(this, true);
    defaultCubeCost = currentCubeCost = cubeCost;
}

void CubeHole::OnTriggerEnter(engine::Collider& other) {
    auto& object = other.GetSceneObject();
    // A cube straddling two holes enters both in one physics step: the first swallows it, and
    // an object already swallowed pays nothing more.
    if (!object.ActiveInHierarchy() || object.GetComponent<Cube>() == nullptr) return;
    // An inactive hole still swallows the cube below but pays and shows nothing.
    if (isActive) {
        const engine::Vector3 position = object.GetTransform().position();
        auto& pool = ObjectPooler::Instance(GetWorld());
        if (engine::SceneObject* piece = pool.GetObject(moneyObjectType)) {
            if (auto* money = piece->GetComponent<Money>()) {
                money->Activate(position);
                moneyObjects.emplace_back(money);
            }
        }
        ShowMoneyIncomePopup(position);
        // Signed, so that count - 3 can drop below zero before it is clamped. With a limit of 5,
        // the sixth piece gives index 3 and pieces 0 to 2 stay; with a limit of 1, the second
        // gives max(-1, 0) = 0.
        const auto count = static_cast<std::ptrdiff_t>(moneyObjects.size());
        if (count > maxMoneyObjects) {
            // The third most recent piece makes room, so the oldest pieces stay on screen. With
            // fewer than three pieces (a limit below 2) the oldest one goes instead.
            const std::ptrdiff_t index = std::max<std::ptrdiff_t>(count - 3, 0);
            if (Money* hidden = moneyObjects[static_cast<std::size_t>(index)].Get()) hidden->Hide();
            moneyObjects.erase(moneyObjects.begin() + index);
        }
        // Payment does not depend on the pool: the player is paid even when no money piece or
        // popup could be had.
        if (const auto player = playerDb.Get(this)) {
            player->moneyAmount.Value(player->moneyAmount.Value() + currentCubeCost);
            player->currentLevelEarnings += currentCubeCost;
        }
    }
    object.SetActive(false);  // gone until the level is reset
}

void CubeHole::ShowMoneyIncomePopup(engine::Vector3 worldMoneyPosition) {
    auto& world = GetWorld();
    engine::SceneObject* popup = ObjectPooler::Instance(world).GetObject(moneyPopupType);
    if (popup == nullptr) return;
    if (auto* view = popup->GetComponent<IncomeView>();
        view != nullptr && view->IncomeValue() != currentCubeCost)
        view->ChangeValue(currentCubeCost);
    auto& random = world.GetRandom();
    const float dx = random.Range(-randomPopupOffset, randomPopupOffset);
    const float dy = random.Range(-randomPopupOffset, randomPopupOffset);
    auto& transform = popup->GetTransform();
    // The size from before the random change is kept for the completion callback. Without putting
    // it back, a reused popup would drift further from its proper size with each use.
    const engine::Vector3 scale = transform.localScale();
    const float r = random.Range(-randomScale, randomScale);
    transform.SetLocalScale(scale + engine::Vector3(r));
    const float x = worldMoneyPosition.x + dx;
    const float y = worldMoneyPosition.y + dy;
    transform.SetPosition({x, y, kPopupDepth});

    auto& tweens = engine::TweenSystem::Of(world);
    engine::Sequence sequence = tweens.NewSequence();
    sequence.Append(tweens.Move(transform, {x, y + popScale, kPopupDepth}, popupDuration));
    // The callback runs later, when the popup may be gone, so it holds a reference that can come
    // back null rather than a plain pointer.
    engine::Ref<engine::SceneObject> popupRef(popup);
    engine::World* owner = &world;
    sequence.OnComplete([popupRef, scale, owner] {
        engine::SceneObject* shown = popupRef.Get();
        if (shown != nullptr) shown->GetTransform().SetLocalScale(scale);
        ObjectPooler::Instance(*owner).TrySendToPool(shown);
    });
    sequence.SetLink(GetSceneObject());
    popupsSequences.push_back(sequence);
}

void CubeHole::Reset() {
    for (const auto& piece : moneyObjects)
        if (Money* money = piece.Get()) money->Hide();
    for (auto& sequence : popupsSequences)
        if (sequence.IsActive()) sequence.Kill(true);  // its completion returns the popup
    moneyObjects.clear();
    popupsSequences.clear();
}

}  // namespace cubeshot
