#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "persistence/DataAttribute.h"
#include "persistence/IEncryption.h"
#include "persistence/ISaveLoad.h"
#include "persistence/ISaveLoadSystem.h"

namespace cubeshot {

/// Where the save service keeps what it stores.
struct SaveLoadEnvironment {
    std::shared_ptr<const engine::DataFolder> dataFolder;
    std::shared_ptr<engine::PreferenceStore> preferences;

    /// The user's data folder and the preference store in it.
    static SaveLoadEnvironment Default();
};

/// The save service. Declarations, storage objects and encoding objects are created on first
/// need and kept. Creating it removes the temporary files that interrupted writes left in the
/// data folder, so create it at start, before anything writes there. Main thread only.
class SaveLoadSystem final : public ISaveLoadSystem {
public:
    explicit SaveLoadSystem(SaveLoadEnvironment environment);

    bool TrySaveRecord(SaveRecord& data) override;
    bool TryLoadRecord(SaveRecord& data) override;

private:
    /// What a record's declaration resolves to; `storage` is null when it cannot be saved.
    struct Route {
        const Data* declaration = nullptr;
        ISaveLoad* storage = nullptr;
        IEncryption* encoder = nullptr;
    };

    const Data* FindData(SaveRecord& data);
    Route RouteOf(SaveRecord& data);
    void FactoryEncryption(EncryptionType type);
    void FactorySaveLoad(SaveLoadType type);

    SaveLoadEnvironment environment_;
    std::unordered_map<std::type_index, Data> types;
    std::unordered_map<SaveLoadType, std::unique_ptr<ISaveLoad>> saveLoad;
    std::unordered_map<EncryptionType, std::unique_ptr<IEncryption>> encryption;
};

}  // namespace cubeshot
