#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/CallbackKey.h"
#include "engine/core/Event.h"

namespace cubeshot {

/// An event without arguments whose handler list may be changed from any thread, while only
/// `Owner` raises it (on the main thread).
///
/// Each add or remove builds a new list and publishes it with a compare-and-swap of the shared
/// pointer to the list, retrying when another thread published first; a raise calls the list as
/// it stood when the raise began. (The standard's atomic shared-pointer functions are used, not
/// `std::atomic<std::shared_ptr>`: the latter's lock bit in g++ 12 reads as a data race to
/// ThreadSanitizer.) The list rules are the game's: subscription order, a handler
/// added twice is called twice, removing takes its latest subscription, raising with no
/// handler does nothing. A member handler is identified by its (object, member function) pair.
///
/// Copying an object that holds the event does not copy its handlers.
template <class Owner>
class ConcurrentEvent {
public:
    using Handler = std::function<void()>;

    ConcurrentEvent() = default;
    ConcurrentEvent(const ConcurrentEvent&) {}
    ConcurrentEvent& operator=(const ConcurrentEvent&) { return *this; }

    template <class C, class M>
    void Add(C* object, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        if (object == nullptr || method == nullptr) return;
        Insert(engine::CallbackKey::Of(object, method), [object, method] { (object->*method)(); });
    }
    template <class C, class M>
    void Remove(C* object, M method) {
        if (object == nullptr || method == nullptr) return;
        RemoveLatest(engine::CallbackKey::Of(object, method));
    }
    /// Adds a callable; keep the token to remove it.
    engine::EventToken Add(Handler handler) {
        if (!handler) return {};
        const std::uint64_t token = nextToken_.fetch_add(1, std::memory_order_relaxed) + 1;
        Insert(engine::CallbackKey::OfToken(token), std::move(handler));
        return engine::EventToken{token};
    }
    void Remove(engine::EventToken token) {
        if (!token) return;
        RemoveLatest(engine::CallbackKey::OfToken(token.id));
    }

    std::size_t ListenerCount() const {
        const auto list = std::atomic_load(&entries_);
        return list ? list->size() : 0;
    }

private:
    friend Owner;

    void Raise() const {
        const auto list = std::atomic_load(&entries_);
        if (!list) return;
        for (const Entry& entry : *list) entry.handler();
    }
    /// Drops every handler (the owner's reset between runs).
    void Clear() { std::atomic_store(&entries_, std::shared_ptr<const List>()); }

    struct Entry {
        engine::CallbackKey key;
        Handler handler;
    };
    using List = std::vector<Entry>;

    void Insert(const engine::CallbackKey& key, Handler handler) {
        auto current = std::atomic_load(&entries_);
        std::shared_ptr<const List> next;
        do {
            auto list = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            list->push_back({key, handler});
            next = std::move(list);
        } while (!std::atomic_compare_exchange_weak(&entries_, &current, next));
    }

    void RemoveLatest(const engine::CallbackKey& key) {
        auto current = std::atomic_load(&entries_);
        std::shared_ptr<const List> next;
        do {
            if (!current) return;
            std::size_t found = current->size();
            for (std::size_t i = current->size(); i-- > 0;)
                if ((*current)[i].key == key) {
                    found = i;
                    break;
                }
            if (found == current->size()) return;
            auto list = std::make_shared<List>(*current);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(found));
            next = std::move(list);
        } while (!std::atomic_compare_exchange_weak(&entries_, &current, next));
    }

    std::shared_ptr<const List> entries_;
    std::atomic<std::uint64_t> nextToken_{0};
};

}  // namespace cubeshot
