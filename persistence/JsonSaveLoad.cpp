/*
 * Writes a record as encoded JSON to one file and reads it back. A save builds its text and passes
 * its checks before anything is written. A load goes through path, existence, encoder, bytes,
 * decoded text and record, stops at the first step that fails and leaves the record freshly reset.
 * The two share `unreadable_`: a load tells it which files could or could not be read, and a save
 * asks it before writing.
 */
#include "persistence/JsonSaveLoad.h"

#include "engine/content/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "persistence/SaveErrorLog.h"

namespace cubeshot {
namespace {

constexpr const char* kSaveSource = "cubeshot::JsonSaveLoad.TrySave";
constexpr const char* kLoadSource = "cubeshot::JsonSaveLoad.TryLoad";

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
    // Asked before this function creates the folder or writes the file, so a refusal leaves the
    // old content in place.
    if (!unreadable_.MayWrite(path.Value())) return false;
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
    const std::string owner = " of " + data.TypeName();
    std::error_code error;
    const bool exists = std::filesystem::exists(path.Value(), error);
    // `exists` reports trouble through `error` instead of throwing. A failed check does not prove
    // that the file is absent, so the path is set aside and not treated as a first start.
    if (error) {
        LogSaveError("Reading '" + path.Value().string() + "' failed: " + error.message(), kLoadSource);
        unreadable_.SetAside(path.Value(), owner);
        data.ResetToFresh();
        return false;
    }
    // An absent file is the normal first start, so nothing is logged or moved.
    if (!exists) {
        data.ResetToFresh();
        return false;
    }
    // The file is not set aside here: the encoding is what is lacking, and the content may be
    // fine.
    if (encryption == nullptr) {
        LogSaveError("No text encoding is available for " + data.TypeName() + ".", kLoadSource);
        data.ResetToFresh();
        return false;
    }
    const auto bytes = engine::ReadWholeFile(path.Value(), kMaxFileBytes);
    if (!bytes) {
        LogSaveError(bytes.Error(), kLoadSource);
        // Not only content faults: a file the game may not open may still be the only copy.
        if (std::filesystem::exists(std::filesystem::symlink_status(path.Value(), error)))
            unreadable_.SetAside(path.Value(), owner);
        data.ResetToFresh();
        return false;
    }
    std::string text;
    if (!encryption->Decode(bytes.Value(), text)) {  // the decoder logged why
        unreadable_.SetAside(path.Value(), owner);
        data.ResetToFresh();
        return false;
    }
    // The JSON is read into the fresh record that `ReplaceWithRead` hands in, not straight into
    // the current one.
    const auto status = data.ReplaceWithRead(
        [&text](engine::RecordAccess& fresh) { return engine::ReadRecordJson(text, fresh); });
    if (!status) {
        LogSaveError("The save file '" + path.Value().string() + "' is not a valid " + data.TypeName() +
                         ": " + status.Error(),
                     kLoadSource);
        unreadable_.SetAside(path.Value(), owner);
        data.ResetToFresh();
        return false;
    }
    // Reached only once the whole record was read; reporting it earlier would count a damaged file
    // as loaded.
    unreadable_.Loaded(path.Value());
    return true;
}

}  // namespace cubeshot
