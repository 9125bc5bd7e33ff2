#pragma once

#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace cubeshot {

/// One subscription of a widget to an observable value of a game record, removed by `Reset`.
///
/// The widget resets the binding when it is destroyed, so that later changes never reach a
/// destroyed label. The game loads the records once, before any screen binds, but records loaded
/// anew (a second `LocalDb.InitData`, as tests do) free the old ones while their widgets live:
/// the binding holds the event's lifetime and leaves a freed event alone. It does not follow the
/// new record by itself; a screen binds its counters to the registered record when it is set up.
/// A copy (a template copied into a screen) is not bound.
class ObservableBinding {
public:
    ObservableBinding() = default;
    ObservableBinding(const ObservableBinding&) {}
    ObservableBinding& operator=(const ObservableBinding&) { return *this; }
    ~ObservableBinding() = default;

    /// Replaces the present subscription with `callback` on `event`.
    template <class Event, class Callback>
    void Bind(Event& event, Callback callback) {
        Reset();
        const engine::EventToken token = event.Subscribe(std::move(callback));
        unsubscribe_ = [&event, token, lifetime = event.Lifetime()] {
            if (const auto alive = lifetime.lock()) event.Unsubscribe(token);
        };
    }
    void Reset() {
        if (unsubscribe_) std::exchange(unsubscribe_, nullptr)();
    }
    bool IsBound() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

}  // namespace cubeshot
