#pragma once

#include <utility>

#include "framework/OwnedEvent.h"

namespace cubeshot {

/// A stored value that calls its listeners on every assignment, also when the value does not
/// change. Starts at the type's default (0, 0.0).
///
/// Stored form: the public member `value` (through `Fields`; loading it notifies nobody).
template <class T>
class SerializedObservableData {
public:
    SerializedObservableData() : value() {}

    /// Called with the new value after each assignment through `Value(T)`; not stored.
    OwnedEvent<SerializedObservableData, T> DataChanged;

    const T& Value() const { return value; }
    /// Stores `newValue`, then calls every listener with it (no comparison with the old value).
    void Value(T newValue) {
        value = std::move(newValue);
        DataChanged.Raise(value);
    }

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("value", value);
    }

    /// The stored form. Writing it directly (as loading does) notifies nobody.
    T value;
};

}  // namespace cubeshot
