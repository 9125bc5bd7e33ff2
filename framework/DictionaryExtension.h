#pragma once

#include <utility>

namespace cubeshot {

/// On any map with the standard try_emplace / insert_or_assign (std maps, SerializedDictionary).
struct DictionaryExtension {
    /// Afterwards `key` maps to `value`, whether or not it was present.
    template <class Map, class K, class V>
    static void AddOrReplace(Map& dictionary, const K& key, V&& value) {
        dictionary.insert_or_assign(key, std::forward<V>(value));
    }
    /// Adds the pair only when `key` is absent; an existing value stays. True when added.
    template <class Map, class K, class V>
    static bool AddIfNotContains(Map& dictionary, const K& key, V&& value) {
        return dictionary.try_emplace(key, std::forward<V>(value)).second;
    }
};

}  // namespace cubeshot
