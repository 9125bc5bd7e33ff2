#pragma once

#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace cubeshot {

/// One subscription of a widget to an observable value of a game record, removed by `Reset`.
///
/// The records live for the whole process (LocalDb owns them), so the event outlives every
/// widget; the widget resets the binding when it is destroyed, so that later changes never reach
/// a destroyed label. A copy (a template copied into a screen) is not bound.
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
        unsubscribe_ = [&event, token] { event.Unsubscribe(token); };
    }
    void Reset() {
        if (unsubscribe_) std::exchange(unsubscribe_, nullptr)();
    }
    bool IsBound() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

}  // namespace cubeshot
