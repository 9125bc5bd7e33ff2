#pragma once

#include <string>

#include "persistence/SaveLoadTypes.h"

namespace cubeshot {

/// A record type's save declaration: under which name, in which storage and with which text
/// encoding it is stored. A record type declares it as
///     static DataAttribute GetDataAttribute() { return DataAttribute("name", SaveLoadType::Json); }
/// The save service warns "The attribute was not found." for a type without one.
class DataAttribute {
public:
    explicit DataAttribute(std::string fileName)
        : DataAttribute(std::move(fileName), SaveLoadType::Json, EncryptionType::None,
                        PreferencesMode::PreferencesToJson, 1) {}
    DataAttribute(std::string fileName, SaveLoadType saveLoadType)
        : DataAttribute(std::move(fileName), saveLoadType, EncryptionType::None,
                        PreferencesMode::PreferencesToJson, 2) {}
    DataAttribute(std::string fileName, SaveLoadType saveLoadType, EncryptionType encryptionType)
        : DataAttribute(std::move(fileName), saveLoadType, encryptionType, PreferencesMode::PreferencesToJson,
                        3) {}
    DataAttribute(std::string fileName, SaveLoadType saveLoadType, EncryptionType encryptionType,
                  PreferencesMode preferencesMode)
        : DataAttribute(std::move(fileName), saveLoadType, encryptionType, preferencesMode, 4) {}

    const std::string& FileName() const { return fileName_; }
    cubeshot::SaveLoadType SaveLoadType() const { return saveLoadType_; }
    cubeshot::EncryptionType EncryptionType() const { return encryptionType_; }
    cubeshot::PreferencesMode PreferencesMode() const { return preferencesMode_; }
    /// Which constructor made it (1 to 4).
    int ConstructorID() const { return constructorId_; }

private:
    DataAttribute(std::string fileName, cubeshot::SaveLoadType saveLoadType,
                  cubeshot::EncryptionType encryptionType, cubeshot::PreferencesMode preferencesMode,
                  int constructorId)
        : fileName_(std::move(fileName)),
          saveLoadType_(saveLoadType),
          encryptionType_(encryptionType),
          preferencesMode_(preferencesMode),
          constructorId_(constructorId) {}

    std::string fileName_;
    cubeshot::SaveLoadType saveLoadType_;
    cubeshot::EncryptionType encryptionType_;
    cubeshot::PreferencesMode preferencesMode_;
    int constructorId_;
};

/// A plain copy of a declaration, as the save service caches it per record type.
struct Data {
    std::string FileName;
    cubeshot::SaveLoadType SaveLoadType = cubeshot::SaveLoadType::Json;
    cubeshot::EncryptionType EncryptionType = cubeshot::EncryptionType::None;
    cubeshot::PreferencesMode PreferencesMode = cubeshot::PreferencesMode::PreferencesToJson;
    int ConstructorID = 0;

    static Data From(const DataAttribute& attribute) {
        return {attribute.FileName(), attribute.SaveLoadType(), attribute.EncryptionType(),
                attribute.PreferencesMode(), attribute.ConstructorID()};
    }
};

}  // namespace cubeshot
