#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/TypeName.h"
#include "framework/InsertionOrderedMap.h"
#include "framework/OwnedEvent.h"
#include "framework/SerializedDictionaryLog.h"
#include "framework/SerializedDictionaryValue.h"

namespace cubeshot {

/// A dictionary that tells its listeners of additions, removals and changes by key, with a
/// stored form of key/value pairs (the public member `values`, reached through `Fields`).
/// Rebuilding it from the stored form tells nobody.
template <class TKey, class TValue>
class ObservableDictionary {
public:
    using Pair = SerializedDictionaryValue<TKey, TValue>;
    using Map = InsertionOrderedMap<TKey, TValue>;

    ObservableDictionary() = default;

    OwnedEvent<ObservableDictionary, TKey> ItemAddedCallback;
    OwnedEvent<ObservableDictionary, TKey> ItemDeletedCallback;
    OwnedEvent<ObservableDictionary, TKey> ItemChangedCallback;

    /// Adds the pair and announces it; false, with nobody called, when the key is present.
    bool Add(const TKey& key, TValue value) {
        if (!dictionary.try_emplace(key, std::move(value)).second) return false;
        if (canSendEvents) ItemAddedCallback.Raise(key);
        return true;
    }

    /// Removes the key and announces the deletion, whether or not the key was present.
    bool Remove(const TKey& key) {
        const bool removed = dictionary.erase(key) != 0;
        if (canSendEvents) ItemDeletedCallback.Raise(key);
        return removed;
    }

    /// The indexer's write: adds or replaces, then announces the change.
    void Set(const TKey& key, TValue value) {
        dictionary.insert_or_assign(key, std::move(value));
        ItemChangedCallback.Raise(key);
    }

    /// Announces the deletion of every key, in enumeration order, then removes them all.
    void Clear() {
        if (canSendEvents) {
            std::vector<TKey> keys;
            keys.reserve(dictionary.size());
            for (const auto& entry : dictionary) keys.push_back(entry.first);
            for (const TKey& key : keys) ItemDeletedCallback.Raise(key);
        }
        dictionary.clear();
    }

    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = dictionary.Find(key);
        if (found == nullptr) return false;
        value = *found;
        return true;
    }
    /// The indexer's read: the value of `key`, or null when absent.
    const TValue* Find(const TKey& key) const { return dictionary.Find(key); }
    bool ContainsKey(const TKey& key) const { return dictionary.contains(key); }
    std::size_t Count() const { return dictionary.size(); }
    typename Map::const_iterator begin() const { return dictionary.begin(); }
    typename Map::const_iterator end() const { return dictionary.end(); }

    void OnBeforeSerialize() {
        if (isDeserializeNow) return;
        canSendEvents = false;
        values.clear();
        values.reserve(dictionary.size());
        for (const auto& [key, value] : dictionary) values.push_back(Pair{key, value});
        canSendEvents = true;
    }

    /// Same rebuild, and the same default-key rule, as SerializedDictionary.
    void OnAfterDeserialize() {
        canSendEvents = false;
        isDeserializeNow = true;
        Clear();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Pair& pair = values[i];
            if (Add(pair.key, pair.value)) continue;
            if constexpr (std::is_integral_v<TKey> || std::is_enum_v<TKey>) {
                if (Add(TKey{}, pair.value)) continue;
            }
            LogUnplacedPair(engine::TypeName<ObservableDictionary>(), i);
        }
        canSendEvents = true;
        isDeserializeNow = false;
    }

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("values", values);
    }

    /// The stored form.
    std::vector<Pair> values;

private:
    Map dictionary;
    bool canSendEvents = true;
    bool isDeserializeNow = false;
};

}  // namespace cubeshot
