#pragma once

#include <utility>

#include "framework/OwnedEvent.h"

namespace cubeshot {

/// One value that calls its listeners on every assignment, also when the value does not change.
///
/// Stored form: the public member `value` (the serializer reads and writes it directly through
/// `Fields`, which calls nobody). Listener lists follow engine::Event's rules; only the value raises them.
template <class T>
class ObservableObject {
public:
    ObservableObject() : value() {}
    explicit ObservableObject(T initial) : value(std::move(initial)) {}

    /// Called with the new value after each assignment through `Value(T)`; not stored.
    OwnedEvent<ObservableObject, T> ChangedCallback;

    const T& Value() const { return value; }
    /// Stores `newValue`, then calls every listener with it (no comparison with the old value).
    void Value(T newValue) {
        value = std::move(newValue);
        ChangedCallback.Raise(value);
    }

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("value", value);
    }

    /// The stored form. Writing it directly (as loading does) notifies nobody.
    T value;
};

}  // namespace cubeshot
