#include "app/bootstrap/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/MC.h"
#include "game/boosters/BoosterButton.h"
#include "game/boosters/BoostersController.h"
#include "game/destruction/Cube.h"
#include "game/destruction/DestructionController.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/SkinsController.h"
#include "game/progression/UpgradeButton.h"
#include "game/progression/UpgradeViewController.h"
#include "game/progression/WeaponPurchaseEntity.h"
#include "game/rewards/ButtonsResultController.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponManager.h"
#include "persistence/LevelsDb.h"
#include "persistence/PlayerDb.h"
#include "persistence/RewardedDb.h"
#include "persistence/UpgradeDb.h"

namespace cubeshot {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A finger moves at most this many pixels a frame: fast, but a drag, not a jump.
constexpr float kMaxStep = 24.0f;
// A click comes after a moment's look at the screen.
constexpr float kClickDelay = 0.5f;
// A target that is not hit within this time is given up.
constexpr float kTargetPatience = 1.5f;
// A tap that no screen answers within this time is followed by the bus click.
constexpr float kTapPatience = 1.0f;
// A rewarded or interstitial advertisement may run between the tap and the screen's close.
constexpr float kAdPatience = 10.0f;
// Rewarded upgrades taken in one visit of the menu (each is an advertisement).
constexpr int kRewardedUpgradesPerMenu = 1;

}  // namespace

template <class T>
T* AutoPlayer::Find() const {
    T* found = nullptr;
    MC::Instance().GetSingleComponent(this, found, false);
    return found;
}

AutoPlayer::AutoPlayer(engine::World& world, Options options, std::FILE* out)
    : world_(world), options_(options), out_(out) {}

void AutoPlayer::Tap() {
    const engine::Screen& screen = engine::Screen::Of(world_);
    const engine::Vector2 point{static_cast<float>(screen.width()) * 0.5f,
                                static_cast<float>(screen.height()) * 0.55f};
    auto& pointer = engine::PointerInput::Of(world_);
    pointer.Press(0, point);
    pointer.Release(0, point);
    tapped_ = true;
}

void AutoPlayer::Click(int clickType) {
    if (auto* bus = Find<GameEventSystem>()) bus->HandleClickType(static_cast<ClickType>(clickType));
    stateTime_ = 0.0f;
}

void AutoPlayer::Tap(const engine::Component* button) {
    const auto* rect =
        button != nullptr ? button->GetSceneObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) return;
    engine::Vector2 corners[4];
    rect->GetScreenCorners(corners);
    const engine::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    auto& pointer = engine::PointerInput::Of(world_);
    pointer.Press(1, centre);
    pointer.Release(1, centre);
    stateTime_ = 0.0f;
}

void AutoPlayer::PressResultButton(ClickType fallback) {
    // The result row's reward (with --bot-rewards) or its no-thanks button, as a player taps
    // them; the bus click when no row answers (a start scene without screens).
    if (resultTaps_ == 0) {
        if (auto* row = world_.FindObjectOfType<ButtonsResultController>()) {
            Tap(options_.rewards ? static_cast<const engine::Component*>(row->rewardedButton.Get())
                                 : static_cast<const engine::Component*>(row->noThanksButton.Get()));
            ++resultTaps_;
            return;
        }
    }
    if (stateTime_ >= kClickDelay + kTapPatience + kAdPatience) Click(static_cast<int>(fallback));
}

bool AutoPlayer::BuyUpgrade() {
    // One tap a frame on the first button the shop sells for money (or, with --bot-rewards,
    // for an advertisement), the shop's buttons read afresh after each.
    auto* shop = world_.FindObjectOfType<UpgradeViewController>();
    if (shop == nullptr) return false;
    auto* levels = Find<LevelsDb>();
    levelsDone_ = levels != nullptr ? levels->currentLevel : 0;
    for (const auto& ref : shop->Buttons()) {
        const UpgradeButton* button = ref.Get();
        if (button == nullptr || !button->IsClickable()) continue;
        const bool forMoney = button->ButtonType() == UpgradeButtonType::Purchase;
        if (!forMoney && !(options_.rewards && button->ButtonType() == UpgradeButtonType::Rewarded)) continue;
        if (!forMoney && rewardedUpgrades_ >= kRewardedUpgradesPerMenu) continue;
        // Through the authored levels the bot keeps the default weapon and only upgrades it.
        if (levelsDone_ < options_.keepDefaultWeaponLevels &&
            dynamic_cast<const WeaponPurchaseEntity*>(shop->EntryOf(*button).get()) != nullptr)
            continue;
        if (!forMoney) ++rewardedUpgrades_;
        Tap(button);
        return true;
    }
    return false;
}

bool AutoPlayer::TakeBooster() {
    auto* boosters = Find<BoostersController>();
    const BoosterButton* button = boosters != nullptr ? boosters->CurrentBoosterButton() : nullptr;
    if (button == nullptr || !button->GetSceneObject().ActiveInHierarchy() ||
        (button->IsRewarded() && !options_.rewards) || button == lastBooster_.Get())
        return false;
    // An advertisement or a window may lie over the button for a while; a tap then reaches the
    // cover, not the button, and a player taps again once the button shows.
    const auto* rect = button->GetSceneObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) return false;
    engine::Vector2 corners[4];
    rect->GetScreenCorners(corners);
    const engine::SceneObject* top = engine::UiSystem::Of(world_).Raycast((corners[0] + corners[2]) * 0.5f);
    if (top == nullptr || !top->GetTransform().IsChildOf(button->GetSceneObject().GetTransform()))
        return false;
    if (pressed_) {
        engine::PointerInput::Of(world_).Release(0, finger_);
        pressed_ = false;
    }
    lastBooster_ = engine::Ref<const BoosterButton>(button);
    Tap(button);
    return true;
}

bool AutoPlayer::AnswerSkinOffer() {
    auto* skins = Find<SkinsController>();
    SkinWindow* window = skins != nullptr ? skins->skinWindow.Get() : nullptr;
    if (window == nullptr) return false;
    if (pressed_) {
        engine::PointerInput::Of(world_).Release(0, finger_);
        pressed_ = false;
    }
    offerTime_ += kFrame;
    if (offerTime_ >= kClickDelay) {
        offerTime_ = 0.0f;
        Tap(options_.rewards ? static_cast<engine::Component*>(window->takeButton.Get())
                             : static_cast<engine::Component*>(window->loseButton.Get()));
    }
    return true;
}

void AutoPlayer::Update() {
    auto* bus = Find<GameEventSystem>();
    if (bus == nullptr) return;
    if (AnswerSkinOffer()) return;
    if (!listening_) {
        bus->PlayerShooted.Subscribe([this](engine::Vector3) { ++shots_; });
        listening_ = true;
    }
    const GameState state = bus->CurrentGameState();
    if (state != lastState_) {
        tapped_ = false;
        resultTaps_ = 0;
        rewardedUpgrades_ = 0;
        if (state == GameState::Game && lastState_ != GameState::LoseResult) {
            shots_ = 0;
            playTime_ = 0.0f;
            givenUp_.clear();
            if (auto* levels = Find<LevelsDb>()) levelNumber_ = levels->currentLevel + 1;
        }
        if (state == GameState::WinResult) Report(true);
        if (state == GameState::LoseResult) Report(false);
        lastState_ = state;
        stateTime_ = 0.0f;
    }
    stateTime_ += kFrame;

    switch (state) {
        case GameState::MainMenu:
            if (Done() || stateTime_ < kClickDelay) break;
            if (BuyUpgrade()) break;
            // A tap on the menu's play area, as a player starts; the bus click only when no
            // screen took the tap (a start scene without screens).
            if (!tapped_) {
                Tap();
            } else if (stateTime_ >= kClickDelay + kTapPatience) {
                Click(static_cast<int>(ClickType::StartLevel));
            }
            break;
        case GameState::Game:
            playTime_ += kFrame;
            if (!TakeBooster()) Play();
            break;
        case GameState::WinResult:
            // The next scene loads in the background; the button (or the click) switches it in.
            if (!Done() && stateTime_ >= kClickDelay &&
                bus->CurrentLevelLoadingState() == LevelLoadingState::Loaded)
                PressResultButton(ClickType::GoToMainMenu);
            break;
        case GameState::LoseResult:
            if (!Done() && stateTime_ >= kClickDelay) PressResultButton(ClickType::GoToMainMenu);
            break;
        case GameState::Initialization:
            break;
    }
    if (state != GameState::Game && pressed_) {
        engine::PointerInput::Of(world_).Release(0, finger_);
        pressed_ = false;
    }
}

void AutoPlayer::PickTarget() {
    target_ = {};
    targetTime_ = 0.0f;
    auto* controller = Find<DestructionController>();
    engine::Camera* camera = engine::Camera::Main(world_);
    auto* crosshair = Find<CrosshairController>();
    if (controller == nullptr || camera == nullptr || crosshair == nullptr) return;
    const engine::Vector3 aim = camera->WorldToScreenPoint(crosshair->GetCrosshairWorldPosition());
    // The nearest few intact cubes on screen, one of them at random: a player sweeps over the
    // sculpture rather than boring one tunnel.
    std::vector<std::pair<float, Cube*>> near;
    for (const auto& ref : controller->AllCubes()) {
        Cube* cube = ref.Get();
        if (cube == nullptr || !cube->CanHitting() || !cube->GetSceneObject().ActiveInHierarchy() ||
            givenUp_.contains(cube->GetSceneObject().GetInstanceID()))
            continue;
        const engine::Vector3 screen = camera->WorldToScreenPoint(cube->GetTransform().position());
        const float d = glm::length(engine::Vector2(screen) - engine::Vector2(aim));
        near.emplace_back(d, cube);
    }
    if (near.empty()) {
        // Every cube left was given up on (debris in the line of fire, say): a player would not
        // stop shooting, so try them all again rather than stand idle with a full clip for ever.
        const auto& cubes = controller->AllCubes();
        if (std::any_of(cubes.begin(), cubes.end(), [](const engine::Ref<Cube>& ref) {
                const Cube* cube = ref.Get();
                return cube != nullptr && cube->CanHitting() && cube->GetSceneObject().ActiveInHierarchy();
            }))
            givenUp_.clear();
        return;
    }
    const std::size_t keep = std::min<std::size_t>(near.size(), 6);
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(keep), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    const int pick = world_.GetRandom().Range(0, static_cast<int>(keep));
    target_ = engine::Ref<Cube>(near[static_cast<std::size_t>(pick)].second);
}

engine::Vector3 AutoPlayer::AimPointFor(const Cube& cube) const {
    const engine::Vector3 centre = cube.GetTransform().position();
    auto* manager = Find<WeaponManager>();
    const Weapon* weapon = manager != nullptr ? manager->CurrentWeapon() : nullptr;
    if (weapon == nullptr || weapon->BulletReleaseAnchor() == nullptr) return centre;
    // The weapon turns its pivot towards the aim point, and the bullet leaves the muzzle along
    // that direction: aim along the muzzle's line to the cube, as far out as the cube.
    const engine::Vector3 pivot = weapon->GetTransform().position();
    const engine::Vector3 muzzle = weapon->BulletReleaseAnchor()->position();
    const engine::Vector3 towards = centre - muzzle;
    const float length = glm::length(towards);
    if (length < 1e-3f) return centre;
    return pivot + towards / length * glm::length(centre - pivot);
}

void AutoPlayer::Play() {
    auto& pointer = engine::PointerInput::Of(world_);
    auto* player = Find<PlayerDb>();
    const bool hasAmmo = player != nullptr && player->currentAmmo.Value() > 0;
    Cube* cube = target_.Get();
    targetTime_ += kFrame;
    if (cube != nullptr && cube->CanHitting() && targetTime_ > kTargetPatience)
        givenUp_.insert(cube->GetSceneObject().GetInstanceID());
    if (cube == nullptr || !cube->CanHitting() || targetTime_ > kTargetPatience) {
        PickTarget();
        cube = target_.Get();
    }
    engine::Camera* camera = engine::Camera::Main(world_);
    auto* crosshair = Find<CrosshairController>();
    if (!hasAmmo || cube == nullptr || camera == nullptr || crosshair == nullptr) {
        if (pressed_) pointer.Release(0, finger_);
        pressed_ = false;
        return;
    }
    const engine::Screen& screen = engine::Screen::Of(world_);
    const engine::Vector2 centre{static_cast<float>(screen.width()) * 0.5f,
                                 static_cast<float>(screen.height()) * 0.4f};
    if (!pressed_) {
        finger_ = centre;
        pointer.Press(0, finger_);
        pressed_ = true;
        return;
    }
    const engine::Vector2 aim(camera->WorldToScreenPoint(crosshair->GetCrosshairWorldPosition()));
    const engine::Vector2 goal(camera->WorldToScreenPoint(AimPointFor(*cube)));
    engine::Vector2 step = (goal - aim) / std::max(crosshair->dragSpeed, 0.01f);
    const float length = glm::length(step);
    if (length > kMaxStep) step *= kMaxStep / length;
    const engine::Vector2 next = finger_ + step;
    // A finger at the screen's edge lifts and comes down again in the middle.
    if (next.x < 1.0f || next.y < 1.0f || next.x > static_cast<float>(screen.width()) - 1.0f ||
        next.y > static_cast<float>(screen.height()) - 1.0f) {
        pointer.Release(0, finger_);
        pressed_ = false;
        return;
    }
    finger_ = next;
    pointer.Move(0, finger_);
}

void AutoPlayer::Report(bool won) {
    ++played_;
    if (won) ++wins_;
    auto* player = Find<PlayerDb>();
    const std::int32_t money = player != nullptr ? player->moneyAmount.Value() : 0;
    // What the player's choices changed: weapon and skin, every upgrade table's level
    // (table id:level), booster kinds used so far (their free first use spent).
    std::string upgrades;
    if (auto* upgradeDb = Find<UpgradeDb>())
        for (const auto& [table, level] : upgradeDb->upgradeLvlData) {
            if (!upgrades.empty()) upgrades += ',';
            upgrades += std::to_string(table);
            upgrades += ':';
            upgrades += std::to_string(level);
        }
    auto* rewarded = Find<RewardedDb>();
    const std::string skin =
        player != nullptr && !player->currentWeaponSkinId.empty() ? player->currentWeaponSkinId : "-";
    std::fprintf(out_,
                 "level %d scene %s result %s shots %d money %d time %.1f weapon %d skin %s upgrades %s "
                 "boosters %zu\n",
                 levelNumber_, world_.ActiveScene().name.c_str(), won ? "win" : "lose", shots_, money,
                 playTime_, player != nullptr ? static_cast<int>(player->currentWeaponType) : 0, skin.c_str(),
                 upgrades.empty() ? "-" : upgrades.c_str(),
                 rewarded != nullptr ? rewarded->usedBoosterTypes.size() : 0u);
    std::fflush(out_);
}

}  // namespace cubeshot
