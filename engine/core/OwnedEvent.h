#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

/// An `Event` that anyone may subscribe to but only `Owner` may raise, so that an event
/// is announced only through its owner's raising operation (which may store state first).
/// Same rules as `Event`: subscription order, twice subscribed is twice called,
/// unsubscribing removes the latest subscription, a raise calls the list as it stood when it
/// began, and raising with no listener does nothing.
template <class Owner, class... Args>
class OwnedEvent {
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
    void Subscribe(void (*function)(Args...)) { event_.Subscribe(function); }
    void Unsubscribe(void (*function)(Args...)) { event_.Unsubscribe(function); }
    /// Keep the token to remove the callback again.
    EventToken Subscribe(Callback callback) { return event_.Subscribe(std::move(callback)); }
    void Unsubscribe(EventToken token) { event_.Unsubscribe(token); }
    /// See `Event::Lifetime`.
    std::weak_ptr<const void> Lifetime() { return event_.Lifetime(); }

    std::size_t ListenerCount() const { return event_.ListenerCount(); }
    bool HasListeners() const { return event_.HasListeners(); }

private:
    friend Owner;
    void Raise(Args... args) const { event_.Raise(args...); }

    Event<Args...> event_;
};

}  // namespace engine
