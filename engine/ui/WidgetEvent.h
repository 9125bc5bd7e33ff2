#pragma once

#include <cstddef>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

/// A widget's event (a click, a toggle's new value): anyone may subscribe, only the widget type
/// `Owner` raises it. The rules of engine::Event hold: subscription order, twice subscribed is
/// twice called, unsubscribing removes the latest subscription, a raise calls the list as it
/// stood when it began. Copying a widget does not copy its listeners.
template <class Owner, class... Args>
class WidgetEvent {
public:
    using Callback = typename Event<Args...>::Callback;

    template <class C, class M>
    void Subscribe(C* object, M method) {
        event_.Subscribe(object, method);
    }
    template <class C, class M>
    void Unsubscribe(C* object, M method) {
        event_.Unsubscribe(object, method);
    }
    /// Keep the token to remove the callback again.
    EventToken Subscribe(Callback callback) { return event_.Subscribe(std::move(callback)); }
    void Unsubscribe(EventToken token) { event_.Unsubscribe(token); }
    std::size_t ListenerCount() const { return event_.ListenerCount(); }

private:
    friend Owner;
    void Raise(Args... args) const { event_.Raise(args...); }

    Event<Args...> event_;
};

}  // namespace engine
