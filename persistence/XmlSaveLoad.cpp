/*
 * Saves a record as encoded XML lines in one file and loads it back by the reverse steps. Saving
 * turns the record into text, splits and encodes it, then writes the joined lines. Loading reads,
 * decodes and parses, and the caller's record changes only if all of that succeeds. A file that is
 * present but fails any of these steps is set aside, and saving asks the same `unreadable_` object
 * before it writes.
 */
#include "persistence/XmlSaveLoad.h"

#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "persistence/SaveErrorLog.h"
#include "persistence/XmlRecord.h"

namespace cubeshot {
namespace {

constexpr const char* kSaveSource = "cubeshot::XmlSaveLoad.TrySave";
constexpr const char* kLoadSource = "cubeshot::XmlSaveLoad.TryLoad";
// 16 shifted left by 20 bits is 16,777,216 bytes, the size limit given to the read.
constexpr std::size_t kMaxFileBytes = 16u << 20;

// Text after the last line feed counts as a line even when empty: "a\nb\n" gives "a", "b" and "".
// `JoinLines` can therefore restore the text exactly.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace

bool XmlSaveLoad::TrySave(SaveRecord& data, const std::string& name, IEncryption* encoding, PreferencesMode) {
    fileName = name;
    encryption = encoding;
    const auto path = path_.GetPath(fileName);
    if (!path || encryption == nullptr) {
        LogSaveError(path ? "No text encoding is available for " + data.TypeName() + "." : path.Error(),
                     kSaveSource);
        return false;
    }
    auto lines = SplitLines(WriteRecordXml(data.Current()));
    encryption->Encode(lines);
    // Asked before the folder or the file is touched, so a refused save changes nothing on disk.
    if (!unreadable_.MayWrite(path.Value())) return false;
    if (const auto folder = path_.Folder().EnsureExists(); !folder) {
        LogSaveError(folder.Error(), kSaveSource);
        return false;
    }
    if (const auto written = engine::WriteFileAtomically(path.Value(), JoinLines(lines)); !written) {
        LogSaveError(written.Error(), kSaveSource);
        return false;
    }
    return true;
}

bool XmlSaveLoad::TryLoad(SaveRecord& data, const std::string& name, IEncryption* encoding, PreferencesMode) {
    fileName = name;
    encryption = encoding;
    const auto path = path_.GetPath(fileName);
    if (!path || encryption == nullptr) {
        LogSaveError(path ? "No text encoding is available for " + data.TypeName() + "." : path.Error(),
                     kLoadSource);
        return false;
    }
    const auto bytes = engine::ReadWholeFile(path.Value(), kMaxFileBytes);
    if (!bytes) {
        LogSaveError(bytes.Error(), kLoadSource);
        // Not only content faults: a file the game may not open may still be the only copy.
        std::error_code error;
        // A missing file is only a failed load, with nothing to move. `symlink_status` does not
        // follow links, so a link whose target is gone still counts as present.
        if (std::filesystem::exists(std::filesystem::symlink_status(path.Value(), error)))
            unreadable_.SetAside(path.Value(), "");
        return false;
    }
    auto lines = SplitLines(bytes.Value());
    std::vector<std::string> decoded;
    if (!encryption->Decode(lines, decoded)) {
        unreadable_.SetAside(path.Value(), "");
        return false;
    }
    const std::string text = JoinLines(decoded);
    // The text is parsed into a fresh record that replaces the caller's only on success.
    const auto status =
        data.ReplaceWithRead([&text](engine::RecordAccess& fresh) { return ReadRecordXml(text, fresh); });
    if (!status) {
        LogSaveError("The save file '" + path.Value().string() + "' is not a valid " + data.TypeName() +
                         ": " + status.Error(),
                     kLoadSource);
        unreadable_.SetAside(path.Value(), "");
        return false;
    }
    // Lifts the hold only after the whole load has succeeded, so the file may be saved over again.
    unreadable_.Loaded(path.Value());
    return true;
}

}  // namespace cubeshot
