#pragma once

namespace cubeshot {

/// One stored key/value pair of a serialised dictionary.
template <class TKey, class TValue>
struct SerializedDictionaryValue {
    TKey key{};
    TValue value{};

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("key", key);
        v.Field("value", value);
    }
};

}  // namespace cubeshot
