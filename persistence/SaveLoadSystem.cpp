/*
 * Routes each record to the storage kind and text encoding its type declares. `FindData` looks the
 * declaration up on first use, remembers it by type and creates the storage and encoder it names.
 * `RouteOf` gathers the three, and the public save and load functions pass the call on.
 */
#include "persistence/SaveLoadSystem.h"

#include "engine/core/Log.h"
#include "persistence/BinaryEncryption.h"
#include "persistence/JsonSaveLoad.h"
#include "persistence/NoneEncryption.h"
#include "persistence/PreferencesSaveLoad.h"
#include "persistence/XmlSaveLoad.h"

namespace cubeshot {

SaveLoadEnvironment SaveLoadEnvironment::Default() {
    auto folder = std::make_shared<const engine::DataFolder>(engine::DataFolder::Default());
    // Uses `folder` for the store's path, so this has to come before the move in the return
    // statement.
    auto store =
        std::make_shared<engine::PreferenceStore>(folder->Root() / engine::PreferenceStore::kFileName);
    return {std::move(folder), std::move(store)};
}

SaveLoadSystem::SaveLoadSystem(SaveLoadEnvironment environment) : environment_(std::move(environment)) {
    // Writes killed half-way leave their temporary files; nothing is writing yet.
    if (environment_.dataFolder) environment_.dataFolder->RemoveLeftoverTemporaries();
    // Room for the three storage kinds and two encodings that the factory functions can create.
    saveLoad.reserve(3);
    encryption.reserve(2);
}

const Data* SaveLoadSystem::FindData(SaveRecord& data) {
    if (const auto it = types.find(data.Type()); it != types.end()) return &it->second;
    const DataAttribute* attribute = data.Attribute();
    // Nothing is remembered for a type without an attribute, so each further attempt looks again
    // and logs again.
    if (attribute == nullptr) {
        engine::Log::Warning("The attribute was not found.");
        return nullptr;
    }
    Data copy = Data::From(*attribute);
    FactoryEncryption(copy.EncryptionType);
    FactorySaveLoad(copy.SaveLoadType);
    return &types.emplace(data.Type(), std::move(copy)).first->second;
}

// Adds nothing for a value outside the cases; `RouteOf` then yields a null encoder, which the
// storage kind has to handle.
void SaveLoadSystem::FactoryEncryption(EncryptionType type) {
    if (encryption.contains(type)) return;
    switch (type) {
        case EncryptionType::Binary:
            encryption.emplace(type, std::make_unique<BinaryEncryption>());
            break;
        case EncryptionType::None:
            encryption.emplace(type, std::make_unique<NoneEncryption>());
            break;
    }
}

// Creates one object per storage kind and keeps it. Records of the same kind share it, and with it
// the state it carries between calls, such as `unreadable_` in `JsonSaveLoad`.
void SaveLoadSystem::FactorySaveLoad(SaveLoadType type) {
    if (saveLoad.contains(type)) return;
    switch (type) {
        case SaveLoadType::Preferences:
            saveLoad.emplace(type, std::make_unique<PreferencesSaveLoad>(environment_.preferences));
            break;
        case SaveLoadType::Json:
            saveLoad.emplace(type, std::make_unique<JsonSaveLoad>(SLPath(environment_.dataFolder)));
            break;
        case SaveLoadType::Xml:
            saveLoad.emplace(type, std::make_unique<XmlSaveLoad>(SLPath(environment_.dataFolder)));
            break;
    }
}

SaveLoadSystem::Route SaveLoadSystem::RouteOf(SaveRecord& data) {
    Route route;
    // Must come before the lookups below, since it creates the objects they search for.
    route.declaration = FindData(data);
    if (route.declaration == nullptr) return route;
    const auto storage = saveLoad.find(route.declaration->SaveLoadType);
    // An early return leaves `storage` unset, which is what the callers test before using the
    // other members.
    if (storage == saveLoad.end()) return route;
    route.storage = storage->second.get();
    const auto encoding = encryption.find(route.declaration->EncryptionType);
    route.encoder = encoding == encryption.end() ? nullptr : encoding->second.get();
    return route;
}

bool SaveLoadSystem::TrySaveRecord(SaveRecord& data) {
    const Route route = RouteOf(data);
    if (route.storage == nullptr) return false;
    return route.storage->TrySave(data, route.declaration->FileName, route.encoder,
                                  route.declaration->PreferencesMode);
}

bool SaveLoadSystem::TryLoadRecord(SaveRecord& data) {
    const Route route = RouteOf(data);
    if (route.storage == nullptr) return false;
    return route.storage->TryLoad(data, route.declaration->FileName, route.encoder,
                                  route.declaration->PreferencesMode);
}

}  // namespace cubeshot
