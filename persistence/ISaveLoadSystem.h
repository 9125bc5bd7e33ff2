#pragma once

#include "persistence/SaveRecord.h"

namespace cubeshot {

/// The save service: stores and loads records by their type's `DataAttribute`.
/// Every failure is logged and reported as false; nothing is thrown.
class ISaveLoadSystem {
public:
    virtual ~ISaveLoadSystem() = default;

    template <class T>
    bool TrySave(T& data) {
        SaveRecordOf<T> record(data);
        return TrySaveRecord(record);
    }
    /// Replaces `data` when it succeeds; a failed load leaves a freshly constructed record for
    /// the file kinds that say so (see the storage kinds).
    template <class T>
    bool TryLoad(T& data) {
        SaveRecordOf<T> record(data);
        return TryLoadRecord(record);
    }

    virtual bool TrySaveRecord(SaveRecord& data) = 0;
    virtual bool TryLoadRecord(SaveRecord& data) = 0;
};

}  // namespace cubeshot
