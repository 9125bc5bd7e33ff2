#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/CallbackKey.h"
#include "engine/core/Object.h"

namespace engine {

/// Identifies a lambda subscription so that it can be removed again.
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// An ordered multicast list of callbacks.
///
/// Rules: callbacks are called in subscription order; a callback subscribed twice is called
/// twice; unsubscribing removes the latest subscription of that callback (nothing if absent);
/// a raise calls the list as it stood when the raise began (subscriptions and removals made
/// during a raise take effect from the next raise); raising an empty list does nothing.
///
/// A member-function callback is identified by its (object, member function) pair. When the
/// object is a world-owned `Object`, a raise skips it once it is destroyed, so a listener that
/// forgot to unsubscribe is never called on a dead object.
///
/// Copying an object that holds an event does not copy its listeners.
///
/// `Lifetime` lets a subscriber that may outlive the event check before it unsubscribes: it
/// expires when the event is destroyed, and when a move assignment drops the listeners its
/// tokens referred to.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    // The lifetime stays with the object: subscribers hold this address, not the listeners.
    Event(Event&& other) noexcept : entries_(std::move(other.entries_)), lastToken_(other.lastToken_) {}
    Event& operator=(Event&& other) noexcept {
        entries_ = std::move(other.entries_);
        lastToken_ = other.lastToken_;
        lifetime_.reset();  // the old tokens could now match the new listeners
        return *this;
    }

    template <class C, class M>
    void Subscribe(C* object, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        if (object == nullptr || method == nullptr) return;
        Entry entry;
        entry.key = CallbackKey::Of(object, method);
        entry.guard = GuardOf(object);
        entry.guarded = !entry.guard.expired();  // objects not owned by a world are not guarded
        entry.callback = [object, method](Args... args) { (object->*method)(args...); };
        Mutable().push_back(std::move(entry));
    }

    template <class C, class M>
    void Unsubscribe(C* object, M method) {
        if (object == nullptr || method == nullptr) return;
        RemoveLatest(CallbackKey::Of(object, method));
    }

    void Subscribe(void (*function)(Args...)) {
        if (function == nullptr) return;
        Entry entry;
        entry.key = CallbackKey::Of(static_cast<const void*>(nullptr), function);
        entry.callback = function;
        Mutable().push_back(std::move(entry));
    }

    void Unsubscribe(void (*function)(Args...)) {
        if (function == nullptr) return;
        RemoveLatest(CallbackKey::Of(static_cast<const void*>(nullptr), function));
    }

    /// Subscribes a lambda or other callable; keep the token to remove it.
    EventToken Subscribe(Callback callback) {
        if (!callback) return {};
        Entry entry;
        entry.key.token = ++lastToken_;
        entry.callback = std::move(callback);
        Mutable().push_back(std::move(entry));
        return EventToken{entry.key.token};
    }

    void Unsubscribe(EventToken token) {
        if (!token) return;
        RemoveLatest(CallbackKey::OfToken(token.id));
    }

    void Raise(Args... args) const {
        const auto snapshot = entries_;  // the list as it stands now; changes during the raise copy it
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) {
            if (entry.guarded) {
                const auto target = entry.guard.lock();
                if (!target || target->IsDestroyed()) continue;
            }
            entry.callback(args...);
        }
    }

    std::weak_ptr<const void> Lifetime() {
        if (!lifetime_) lifetime_ = std::make_shared<char>();
        return lifetime_;
    }

    std::size_t ListenerCount() const { return entries_ ? entries_->size() : 0; }
    bool HasListeners() const { return ListenerCount() != 0; }
    void Clear() { entries_.reset(); }

private:
    struct Entry {
        CallbackKey key;
        bool guarded = false;
        std::weak_ptr<const Object> guard;
        Callback callback;
    };

    template <class C>
    static std::weak_ptr<const Object> GuardOf(C* object) {
        if constexpr (std::is_base_of_v<Object, C>) {
            return static_cast<const Object*>(object)->weak_from_this();
        } else {
            return {};
        }
    }

    std::vector<Entry>& Mutable() {
        if (!entries_) {
            entries_ = std::make_shared<std::vector<Entry>>();
        } else if (entries_.use_count() > 1) {
            // A raise is walking the current list: leave it untouched for that raise.
            entries_ = std::make_shared<std::vector<Entry>>(*entries_);
        }
        return *entries_;
    }

    void RemoveLatest(const CallbackKey& key) {
        if (!entries_) return;
        for (std::size_t i = entries_->size(); i-- > 0;) {
            if ((*entries_)[i].key == key) {
                auto& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::shared_ptr<std::vector<Entry>> entries_;
    std::uint64_t lastToken_ = 0;
    /// Made on the first `Lifetime` call: most events are never asked.
    std::shared_ptr<const void> lifetime_;
};

}  // namespace engine
