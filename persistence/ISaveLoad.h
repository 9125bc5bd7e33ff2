#pragma once

#include <string>

#include "persistence/IEncryption.h"
#include "persistence/SaveLoadTypes.h"
#include "persistence/SaveRecord.h"

namespace cubeshot {

/// One kind of storage. `encryption` may be null (an unknown encoding); kinds that need one
/// then fail with a logged error. The file kinds ignore `preferencesMode`.
class ISaveLoad {
public:
    virtual ~ISaveLoad() = default;
    virtual bool TrySave(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                         PreferencesMode preferencesMode) = 0;
    virtual bool TryLoad(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                         PreferencesMode preferencesMode) = 0;
};

}  // namespace cubeshot
