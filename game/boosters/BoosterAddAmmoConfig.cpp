/*
 * Watches the player's ammunition until it is low enough, offers the booster once, and on
 * activation adds the rounds to the same count. Setup subscribes to the count, the handler ends
 * the watch and raises the ready event, and Activate looks the player up again instead of using
 * the watched one.
 */
#include "game/boosters/BoosterAddAmmoConfig.h"

#include "engine/core/Log.h"
#include "framework/MC.h"
#include "persistence/PlayerDb.h"
#include "ui/GameScreen.h"

namespace cubeshot {

void BoosterAddAmmoConfig::Setup() {
    // Drops the watch of an earlier set-up first, so a repeated Setup does not leave two
    // subscriptions.
    StopWatching();
    std::shared_ptr<PlayerDb> player;
    if (!MC::Instance().GetSingleComponent(this, player, true)) return;
    defaultAmmoAmount = static_cast<float>(player->defaultAmmo.Value());
    if (defaultAmmoAmount <= 0.0f) {
        // The share of an empty clip is undefined: no weapon was set up for this session.
        engine::Log::Warning("Add-ammo booster not offered: the full clip size is 0", this);
        return;
    }
    player->currentAmmo.ChangedCallback.Subscribe(this, &BoosterAddAmmoConfig::HandleAmmoChanged);
    watchedPlayer_ = player;
}

void BoosterAddAmmoConfig::HandleAmmoChanged(std::int32_t ammo) {
    // Setup subscribes only with a clip size above 0, so this never divides by 0.
    if (static_cast<float>(ammo) / defaultAmmoAmount > targetAmmoPercent) return;
    // Stopping before the event is raised means later ammo changes cannot offer the booster again
    // until the next Setup.
    StopWatching();
    InvokeBoosterReadyCallback();
}

void BoosterAddAmmoConfig::StopWatching() {
    // The record is held weakly: once it is gone there is nothing to unsubscribe from.
    if (auto player = watchedPlayer_.lock())
        player->currentAmmo.ChangedCallback.Unsubscribe(this, &BoosterAddAmmoConfig::HandleAmmoChanged);
    watchedPlayer_.reset();
}

void BoosterAddAmmoConfig::Activate(engine::World& world) {
    if (GameScreen* screen = GameScreen::FindLive(world)) {
        screen->BoostClip(boostClipViewTemplate.Get(), boostClipAmountTemplate.Get(), targetScale,
                          animationTime);
        // The screen's copy of the amount display, not the shared template, shows the rounds.
        if (CurrencyArea* amount = screen->BoostClipAmount().Get()) amount->Init(boostValue, "+");
    }
    std::shared_ptr<PlayerDb> player;
    if (MC::Instance().GetSingleComponent(this, player, true))
        player->currentAmmo.Value(player->currentAmmo.Value() + boostValue);
}

void BoosterAddAmmoConfig::Deactivate(engine::World&) {
    isActive = false;
    StopWatching();
}

}  // namespace cubeshot
