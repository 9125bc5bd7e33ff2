#pragma once

#include <utility>
#include <vector>

#include "framework/ObservableCollection.h"

namespace cubeshot {

/// An observable list with a stored form: the public array `values` (reached through
/// `Fields`). Rebuilding from the stored form tells the listeners of a reset, then of each
/// addition.
template <class T>
class SerializedObservableCollection : public ObservableCollection<T> {
public:
    SerializedObservableCollection() = default;
    explicit SerializedObservableCollection(std::vector<T> list) : ObservableCollection<T>(std::move(list)) {
        BakeValues();
    }
    template <class Range>
    explicit SerializedObservableCollection(const Range& collection)
        : ObservableCollection<T>(std::vector<T>(collection.begin(), collection.end())) {
        BakeValues();
    }

    void OnBeforeSerialize() {
        if (isDeserializeNow) return;
        BakeValues();
    }
    void OnAfterDeserialize() {
        isDeserializeNow = true;
        this->Clear();
        for (const T& value : values) this->Add(value);
        isDeserializeNow = false;
    }

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("values", values);
    }

    /// The stored form.
    std::vector<T> values;

private:
    void BakeValues() { values = this->Items(); }

    bool isDeserializeNow = false;
};

}  // namespace cubeshot
