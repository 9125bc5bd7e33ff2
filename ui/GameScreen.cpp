/*
 * Runs the in-level screen: the wallet and clip displays, the restart button and the temporary
 * displays that boosters put over them. Setup connects the displays to the player's records and
 * starts a timer that decides whether a restart goes through an ad. Each boost hides the normal
 * display, shows a copy in its place and animates it with a sequence. ClearBoostClip and
 * ClearBoostMoney undo this, and each boost calls its own one first, so boosts of one kind replace
 * each other and do not pile up.
 */
#include "ui/GameScreen.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/PlayerDb.h"
#include "services/AdController.h"

namespace cubeshot {
namespace {

/// A display copied in place of `original`: a sibling with the original's rectangle.
template <class T>
T* CopyOver(engine::World& world, const T& displayTemplate, const engine::Component& original) {
    engine::Transform* parent = original.GetTransform().parent();
    engine::SceneObject* copy = world.Instantiate(displayTemplate.GetSceneObject(), parent);
    if (copy == nullptr) return nullptr;
    const auto* from = original.GetSceneObject().GetComponent<engine::RectTransform>();
    auto* to = copy->GetComponent<engine::RectTransform>();
    // Position and size are relative to the parent, anchors and pivot, so the copy covers the
    // original only if all of them match.
    if (from != nullptr && to != nullptr) {
        to->SetAnchors(from->anchorMin(), from->anchorMax());
        to->SetPivot(from->pivot());
        to->SetAnchoredPosition(from->anchoredPosition());
        to->SetSizeDelta(from->sizeDelta());
    }
    return copy->GetComponent<T>();
}

void SetShown(const engine::Component* component, bool shown) {
    if (component != nullptr) component->GetSceneObject().SetActive(shown);
}

void DestroyObjectOf(engine::Component* component) {
    if (component != nullptr) component->GetWorld().Destroy(&component->GetSceneObject());
}

}  // namespace

// A replaced screen can still exist until the end of the frame, so closing ones are passed over.
// Returns null when no live screen is left.
GameScreen* GameScreen::FindLive(const engine::World& world) {
    for (GameScreen* screen : world.FindObjectsOfType<GameScreen>())
        if (!screen->IsClosing()) return screen;
    return nullptr;
}

void GameScreen::Setup() {
    PlayerDb* playerDb = nullptr;
    MC::Instance().GetSingleComponent(this, playerDb, true);
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    MC::Instance().GetSingleComponent(this, adController, true);
    if (playerDb != nullptr) {
        if (auto* area = wallet.Get()) area->Init(playerDb->moneyAmount);
        if (auto* view = clipView.Get()) view->Init(playerDb->currentAmmo);
    }
    if (auto* button = restartButton.Get()) {
        // Without this, a second Setup would leave two subscriptions and one click would restart
        // twice.
        if (restartToken_) button->onClick.Unsubscribe(restartToken_);
        engine::Ref<GameScreen> self(this);
        restartToken_ = button->onClick.Subscribe([self] {
            if (auto* screen = self.Get()) screen->RestartButtonClicked();
        });
    }
    levelScreenOpenedTime = 0.0f;
    StartRoutine(LevelScreenCountingTimeRoutine(engine::Ref<GameScreen>(this)));
}

// Adds up the open time in whole steps, so the total can lag behind the real time by up to one
// step. It ends by itself at the first wake-up after the screen is gone.
engine::Routine GameScreen::LevelScreenCountingTimeRoutine(engine::Ref<GameScreen> self) {
    while (true) {
        co_await engine::Seconds{kOpenedTimeStep};
        GameScreen* screen = self.Get();
        if (screen == nullptr) co_return;
        screen->levelScreenOpenedTime += kOpenedTimeStep;
    }
}

// A restart goes through an interstitial only once the screen has been open for at least
// safeLevelScreenOpenedTime and an ad controller is found; otherwise it happens at once. The
// restart is handed over as a callback, and the return keeps it from also running directly. Clicks
// on a closing screen are ignored, since its level is already being left.
void GameScreen::RestartButtonClicked() {
    if (IsClosing()) return;
    if (safeLevelScreenOpenedTime <= levelScreenOpenedTime) {
        if (auto* ads = adController.Get()) {
            ads->TryShowInterstitial(InterstitialViewed(this, [this] { ChangeGameStateToRestart(); }));
            return;
        }
    }
    ChangeGameStateToRestart();
}

void GameScreen::ChangeGameStateToRestart() {
    if (auto* bus = eventSystem.Get()) bus->HandleClickType(ClickType::RestartLevel);
}

// Ends any clip boost, timed or unlimited, and brings the normal clip view back. The sequence is
// killed before the objects it scales are destroyed, and without completing, as the cleanup
// follows here. It can be called with no boost active, because the helpers skip null components.
void GameScreen::ClearBoostClip() {
    boostClipSequence_.Kill(false);
    DestroyObjectOf(boostClipView.Get());
    DestroyObjectOf(boostClipAmount_.Get());
    boostClipView.Reset();
    boostClipAmount_.Reset();
    SetShown(clipView.Get(), true);
}

void GameScreen::ClearBoostMoney() {
    boostMoneySequence_.Kill(false);
    DestroyObjectOf(multiplierCurrencyArea.Get());
    multiplierCurrencyArea.Reset();
    SetShown(wallet.Get(), true);
}

void GameScreen::BoostClip(const ClipView* clipViewTemplate, const CurrencyArea* amountTemplate,
                           float targetScale, float animationTime) {
    // Runs before the arguments are checked, so even a rejected call ends the boost in progress.
    ClearBoostClip();
    ClipView* clip = clipView.Get();
    if (clipViewTemplate == nullptr || amountTemplate == nullptr || clip == nullptr) {
        engine::Log::Error("BoostClip needs a clip view, its templates and the screen's clip view", this);
        return;
    }
    PlayerDb* playerDb = nullptr;
    MC::Instance().GetSingleComponent(this, playerDb, true);
    engine::World& world = GetWorld();
    ClipView* boosted = CopyOver(world, *clipViewTemplate, *clip);
    engine::SceneObject* amountObject = world.Instantiate(amountTemplate->GetSceneObject(), &GetTransform());
    CurrencyArea* amount = amountObject != nullptr ? amountObject->GetComponent<CurrencyArea>() : nullptr;
    // Either copy may have failed, so the other one is removed and the normal clip view, not
    // hidden yet, stays as it was.
    if (boosted == nullptr || amount == nullptr) {
        DestroyObjectOf(boosted);
        if (amountObject != nullptr) world.Destroy(amountObject);
        return;
    }
    if (playerDb != nullptr) boosted->Init(playerDb->currentAmmo);
    // The amount stands just under the clip, wherever the clip is laid out.
    if (auto* rect = amountObject->GetComponent<engine::RectTransform>()) {
        const auto* clipRect = clip->GetSceneObject().GetComponent<engine::RectTransform>();
        if (clipRect != nullptr) {
            const engine::Vector4 box = clipRect->screenRect();
            // Centres the amount horizontally and puts it 0.6 of the clip's height below box.y: a
            // box of (100, 200, 80, 50) gives (140, 170).
            rect->SetScreenPosition(engine::Vector2{box.x + box.z * 0.5f, box.y - box.w * 0.6f});
        }
    }
    boostClipView = boosted;
    boostClipAmount_ = amount;
    // Both copies stay hidden until the sequence's first callback, which swaps them with the
    // normal clip in one step.
    SetShown(boosted, false);
    SetShown(amount, false);

    auto& tweens = engine::TweenSystem::Of(world);
    engine::Ref<GameScreen> self(this);
    boostClipSequence_ = tweens.NewSequence();
    boostClipSequence_.AppendCallback([self] {
        GameScreen* screen = self.Get();
        if (screen == nullptr) return;
        SetShown(screen->clipView.Get(), false);
        SetShown(screen->boostClipView.Get(), true);
        SetShown(screen->boostClipAmount_.Get(), true);
    });
    // Join runs a tween alongside the one appended before it, so both displays grow together. Then
    // the amount shrinks away while the clip returns to normal size in half the time: with
    // animationTime 0.4 the whole takes 0.6 seconds.
    boostClipSequence_.Append(tweens.Scale(amount->GetTransform(), targetScale, animationTime));
    boostClipSequence_.Join(tweens.Scale(boosted->GetTransform(), targetScale, animationTime));
    boostClipSequence_.Append(tweens.Scale(amount->GetTransform(), 0.0f, animationTime * 0.5f));
    boostClipSequence_.Join(tweens.Scale(boosted->GetTransform(), 1.0f, animationTime * 0.5f));
    // The timed boost removes itself here and leaves the same state as ClearBoostClip. The
    // displays are read from the fields when the callback runs, not captured as pointers.
    boostClipSequence_.AppendCallback([self] {
        GameScreen* screen = self.Get();
        if (screen == nullptr) return;
        DestroyObjectOf(screen->boostClipAmount_.Get());
        DestroyObjectOf(screen->boostClipView.Get());
        screen->boostClipAmount_.Reset();
        screen->boostClipView.Reset();
        SetShown(screen->clipView.Get(), true);
    });
    boostClipSequence_.SetLink(GetSceneObject());
}

// Has no sequence to end it: the copy stays until CancelBoostInfinityClip or the next clip boost
// clears it. It is not bound to the ammunition, as the unlimited variant shows no count.
void GameScreen::BoostInfinityClip(const ClipView* clipViewTemplate) {
    ClearBoostClip();
    ClipView* clip = clipView.Get();
    if (clipViewTemplate == nullptr || clip == nullptr) {
        engine::Log::Error("BoostInfinityClip needs a clip view template and the screen's clip view", this);
        return;
    }
    SetShown(clip, false);
    boostClipView = CopyOver(GetWorld(), *clipViewTemplate, *clip);
}

// Clears a timed BoostClip as well, since both kinds share the same fields.
void GameScreen::CancelBoostInfinityClip() {
    ClearBoostClip();
}

void GameScreen::BoostMoney(const MultiplierCurrencyArea* currencyAreaTemplate, int multiplierCoefficient,
                            float targetScale, float animationTime) {
    ClearBoostMoney();
    CurrencyArea* shownWallet = wallet.Get();
    if (currencyAreaTemplate == nullptr || shownWallet == nullptr) {
        engine::Log::Error("BoostMoney needs a wallet template and the screen's wallet", this);
        return;
    }
    PlayerDb* playerDb = nullptr;
    MC::Instance().GetSingleComponent(this, playerDb, true);
    SetShown(shownWallet, false);
    MultiplierCurrencyArea* boosted = CopyOver(GetWorld(), *currencyAreaTemplate, *shownWallet);
    if (boosted == nullptr) return;
    multiplierCurrencyArea = boosted;
    if (playerDb != nullptr) boosted->Init(playerDb->moneyAmount, multiplierCoefficient);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // Grows, holds for half of animationTime and returns to normal size, 2.5 times animationTime
    // in all: 1 second for 0.4. Unlike the clip boost, the end of the animation removes nothing;
    // the multiplied wallet stays until CancelBoostMoney or another BoostMoney.
    boostMoneySequence_ = tweens.NewSequence();
    boostMoneySequence_.Append(tweens.Scale(boosted->GetTransform(), targetScale, animationTime));
    boostMoneySequence_.AppendInterval(animationTime * 0.5f);
    boostMoneySequence_.Append(tweens.Scale(boosted->GetTransform(), 1.0f, animationTime));
    boostMoneySequence_.SetLink(GetSceneObject());
}

void GameScreen::CancelBoostMoney() {
    ClearBoostMoney();
}

// Stops the sequences without completing them, so the clip boost's closing callback does not run
// while the screen is being torn down.
void GameScreen::OnDestroy() {
    boostClipSequence_.Kill(false);
    boostMoneySequence_.Kill(false);
}

}  // namespace cubeshot
