#pragma once

#include <cstddef>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

/// An event of a platform service that anyone may subscribe to but only the service (`Owner`
/// and, through `Owner::Raise`, its implementations) may raise. Same rules as `Event`.
template <class Owner, class... Args>
class PlatformEvent {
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
