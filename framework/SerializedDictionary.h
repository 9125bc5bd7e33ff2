#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/TypeName.h"
#include "framework/InsertionOrderedMap.h"
#include "framework/SerializedDictionaryLog.h"
#include "framework/SerializedDictionaryValue.h"

namespace cubeshot {

/// A range of key/value pairs, such as another dictionary.
template <class Map>
concept DictionaryLike = requires(const Map& map) {
    map.begin();
    map.end();
    map.size();
};

/// A dictionary with a stored form of key/value pairs.
///
/// The live form is the map itself (insertion-ordered, so loading and saving keep a file's pair
/// order). The stored form is the public member `values`, reached through `Fields`; the
/// serializer calls `OnBeforeSerialize` before it reads `values` and `OnAfterDeserialize` after
/// it has filled them.
template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class SerializedDictionary : public InsertionOrderedMap<TKey, TValue, Hash, KeyEqual> {
    using Base = InsertionOrderedMap<TKey, TValue, Hash, KeyEqual>;

public:
    using Pair = SerializedDictionaryValue<TKey, TValue>;

    SerializedDictionary() = default;
    template <class Map>
    requires(DictionaryLike<Map> &&
             !std::is_same_v<std::remove_cvref_t<Map>,
                             SerializedDictionary>) explicit SerializedDictionary(const Map& dictionary) {
        for (const auto& [key, value] : dictionary) this->try_emplace(key, value);
        BakeValues();
    }
    template <class Map>
    requires DictionaryLike<Map> SerializedDictionary(const Map& dictionary, const KeyEqual& comparer)
        : Base(dictionary.size(), Hash{}, comparer) {
        for (const auto& [key, value] : dictionary) this->try_emplace(key, value);
        BakeValues();
    }
    explicit SerializedDictionary(std::size_t capacity) : Base(capacity) { BakeValues(); }
    SerializedDictionary(std::size_t capacity, const KeyEqual& comparer) : Base(capacity, Hash{}, comparer) {
        BakeValues();
    }
    explicit SerializedDictionary(const KeyEqual& comparer) : Base(0, Hash{}, comparer) { BakeValues(); }
    SerializedDictionary(std::size_t capacity, const Hash& hash, const KeyEqual& comparer)
        : Base(capacity, hash, comparer) {
        BakeValues();
    }

    /// Bakes `values` from the live form, unless the live form is being rebuilt.
    void OnBeforeSerialize() {
        if (isDeserializeNow) return;
        BakeValues();
    }

    /// Rebuilds the live form from `values`, in list order. A pair whose key is already present
    /// goes under the key type's default (0 for integers and enumerations); when that is taken
    /// too, or the key type has no such default, the pair is left out with a warning.
    void OnAfterDeserialize() {
        isDeserializeNow = true;
        this->clear();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Pair& pair = values[i];
            if (this->try_emplace(pair.key, pair.value).second) continue;
            if constexpr (std::is_integral_v<TKey> || std::is_enum_v<TKey>) {
                if (this->try_emplace(TKey{}, pair.value).second) continue;
            }
            LogUnplacedPair(engine::TypeName<SerializedDictionary>(), i);
        }
        isDeserializeNow = false;
    }

    bool IsDeserializeNow() const { return isDeserializeNow; }

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("values", values);
    }

    /// The stored form: one pair per entry, in enumeration order once baked.
    std::vector<Pair> values;

private:
    void BakeValues() {
        values.clear();
        values.reserve(this->size());
        for (const auto& [key, value] : *this) values.push_back(Pair{key, value});
    }

    bool isDeserializeNow = false;
};

}  // namespace cubeshot
