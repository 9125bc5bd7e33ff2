#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"

namespace cubeshot {

/// An ad result callback tied to the life of the object that asked for the ad.
///
/// Ad results arrive frames after the request, when the shop view, the result screen or the
/// game screen that asked may be gone. The callback therefore carries a liveness handle of its
/// target and does nothing once the target is dead:
///
///     adController->TryShowRewarded(RewardedViewed(this, [this](bool earned) { OnRewarded(earned); }),
///                                   "upgrade");  // this: a component, held as an engine::Ref
///     // a plain object held by std::shared_ptr passes its weak_ptr instead:
///     RewardedViewed(weak_from_this(), [this](bool earned) { ... })
///
/// `Unguarded` is for actions that reach nothing that may die (free functions, tests).
/// Main thread only: the target is checked just before the action runs.
template <class... Args>
class AdCallback {
public:
    AdCallback() = default;

    template <class T, class F>
    AdCallback(engine::Ref<T> target, F action)
        : alive_([target] { return target.IsAlive(); }), action_(std::move(action)) {}

    /// `target` is a world-owned object (a component): `RewardedViewed(this, ...)`.
    template <class T, class F, class = std::enable_if_t<std::is_base_of_v<engine::Object, T>>>
    AdCallback(T* target, F action) : AdCallback(engine::Ref<T>(target), std::move(action)) {}

    template <class T, class F>
    AdCallback(std::weak_ptr<T> target, F action)
        : alive_([target] { return !target.expired(); }), action_(std::move(action)) {}

    template <class F>
    static AdCallback Unguarded(F action) {
        AdCallback callback;
        callback.alive_ = [] { return true; };
        callback.action_ = std::move(action);
        return callback;
    }

    /// True when an action was given.
    explicit operator bool() const { return static_cast<bool>(action_); }
    /// True while the action may run: it was given and its target lives.
    bool IsTargetAlive() const { return action_ && alive_ && alive_(); }

    /// Runs the action if its target still lives; true when it ran.
    bool operator()(Args... args) const {
        if (!IsTargetAlive()) return false;
        action_(args...);
        return true;
    }

private:
    std::function<bool()> alive_;
    std::function<void(Args...)> action_;
};

/// Answers a rewarded request: true when the reward was earned.
using RewardedViewed = AdCallback<bool>;
/// Answers an interstitial request, shown or not.
using InterstitialViewed = AdCallback<>;

}  // namespace cubeshot
