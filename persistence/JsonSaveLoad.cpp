#include "persistence/JsonSaveLoad.h"

#include "engine/content/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "persistence/SaveErrorLog.h"

namespace cubeshot {
namespace {

constexpr const char* kSaveSource = "cubeshot::JsonSaveLoad.TrySave";
constexpr const char* kLoadSource = "cubeshot::JsonSaveLoad.TryLoad";

void SetAside(const std::filesystem::path& file, const std::string& typeName) {
    const auto moved = engine::MoveAside(file);
    if (moved) {
        engine::Log::Warning("The save file '" + file.string() + "' of " + typeName +
                             " could not be loaded; it was moved to '" + moved.Value().string() + "'.");
    } else {
        engine::Log::Warning("The save file '" + file.string() + "' of " + typeName +
                             " could not be loaded, and moving it aside failed: " + moved.Error());
    }
}

}  // namespace

bool JsonSaveLoad::TrySave(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                           PreferencesMode) {
    if (encryption == nullptr) {
        LogSaveError("No text encoding is available for " + data.TypeName() + ".", kSaveSource);
        return false;
    }
    const auto path = path_.GetPath(fileName);
    if (!path) {
        LogSaveError(path.Error(), kSaveSource);
        return false;
    }
    const auto json = engine::WriteRecordJson(data.Current());
    for (const auto& warning : json.warnings) engine::Log::Warning(data.TypeName() + " " + warning);
    if (const auto folder = path_.Folder().EnsureExists(); !folder) {
        LogSaveError(folder.Error(), kSaveSource);
        return false;
    }
    if (const auto written = engine::WriteFileAtomically(path.Value(), encryption->Encode(json.text));
        !written) {
        LogSaveError(written.Error(), kSaveSource);
        return false;
    }
    return true;
}

bool JsonSaveLoad::TryLoad(SaveRecord& data, const std::string& fileName, IEncryption* encryption,
                           PreferencesMode) {
    const auto path = path_.GetPath(fileName);
    if (!path) {
        LogSaveError(path.Error(), kLoadSource);
        data.ResetToFresh();
        return false;
    }
    std::error_code error;
    const bool exists = std::filesystem::exists(path.Value(), error);
    if (error) {
        LogSaveError("Reading '" + path.Value().string() + "' failed: " + error.message(), kLoadSource);
        data.ResetToFresh();
        return false;
    }
    if (!exists) {
        data.ResetToFresh();
        return false;
    }
    if (encryption == nullptr) {
        LogSaveError("No text encoding is available for " + data.TypeName() + ".", kLoadSource);
        data.ResetToFresh();
        return false;
    }
    const auto bytes = engine::ReadWholeFile(path.Value(), kMaxFileBytes);
    if (!bytes) {
        LogSaveError(bytes.Error(), kLoadSource);
        // Only content faults set the file aside; a file we may not read is left alone.
        const bool tooLarge = std::filesystem::file_size(path.Value(), error) > kMaxFileBytes && !error;
        if (tooLarge) SetAside(path.Value(), data.TypeName());
        data.ResetToFresh();
        return false;
    }
    std::string text;
    if (!encryption->Decode(bytes.Value(), text)) {  // the decoder logged why
        SetAside(path.Value(), data.TypeName());
        data.ResetToFresh();
        return false;
    }
    const auto status = data.ReplaceWithRead(
        [&text](engine::RecordAccess& fresh) { return engine::ReadRecordJson(text, fresh); });
    if (!status) {
        LogSaveError("The save file '" + path.Value().string() + "' is not a valid " + data.TypeName() +
                         ": " + status.Error(),
                     kLoadSource);
        SetAside(path.Value(), data.TypeName());
        data.ResetToFresh();
        return false;
    }
    return true;
}

}  // namespace cubeshot
