/*
 * Decodes a save to text, encodes text to a save, and shows what the game's own loading code makes
 * of a save. Text results go to standard output and complaints to standard error, so the output
 * can be piped, and each command returns 0 or 1. Normalizing loads a copy in a scratch folder,
 * with the shared save component pointed there for the duration, so the given file is only read.
 */
#include "app/save/SaveTool.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/content/RecordJson.h"
#include "engine/platform/FileIo.h"
#include "persistence/BinaryEncryption.h"
#include "persistence/LocalDb.h"
#include "persistence/SLComponent.h"

namespace cubeshot {
namespace {

// 64 × 2^20 = 67,108,864 bytes, the limit passed for each input file read.
constexpr std::size_t kMaxInputBytes = 64u << 20;

void Complain(const std::string& message) {
    std::fprintf(stderr, "cubeshot-save: %s\n", message.c_str());
}

// Writes by length, so a zero byte inside the text does not cut the output short.
void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

/// A private folder under the temporary folder, removed with its content.
class ScratchFolder {
public:
    // If no folder can be made the path stays empty; callers must check for that, and the
    // destructor then removes nothing.
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cubeshot-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, since two owners would both remove the same folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

int DecodeSave(const std::filesystem::path& file) {
    const auto bytes = engine::ReadWholeFile(file, kMaxInputBytes);
    if (!bytes) {
        Complain(bytes.Error());
        return 1;
    }
    const auto text = BinaryEncryption::DecodeText(bytes.Value());
    if (!text) {
        std::string message = "'";
        message += file.string();
        message += "' does not decode: ";
        message += text.Error();
        Complain(message);
        return 1;
    }
    Print(text.Value());
    return 0;
}

int EncodeSave(const std::filesystem::path& jsonFile, const std::filesystem::path& out) {
    const auto text = engine::ReadWholeFile(jsonFile, kMaxInputBytes);
    if (!text) {
        Complain(text.Error());
        return 1;
    }
    if (const auto written = engine::WriteFileAtomically(out, BinaryEncryption::EncodeText(text.Value()));
        !written) {
        Complain(written.Error());
        return 1;
    }
    return 0;
}

int NormalizeSave(const std::filesystem::path& file) {
    const auto bytes = engine::ReadWholeFile(file, kMaxInputBytes);
    if (!bytes) {
        Complain(bytes.Error());
        return 1;
    }
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        Complain("no temporary folder could be made");
        return 1;
    }
    const auto folder = std::make_shared<const engine::DataFolder>(scratch.Path());
    // The copy gets the file name the game looks for, whatever the given file is called.
    const auto copy = folder->PathOf(ProjectData::kFileName).Value();
    if (const auto written = engine::WriteFileAtomically(copy, bytes.Value()); !written) {
        Complain(written.Error());
        return 1;
    }
    // Must come before the load. The preferences also go to the scratch folder, so the player's
    // own are not involved.
    SLComponent::Configure({folder, std::make_shared<engine::PreferenceStore>(
                                        scratch.Path() / engine::PreferenceStore::kFileName)});
    ProjectData data;
    const bool loaded = LocalDb::LoadOrCreate(data);
    // Printed in both cases: after a failed load this is the set of defaults, and only the
    // complaint and exit code 1 tell the difference.
    Print(engine::WriteRecordJson(data).text);
    // Clears the shared component before `scratch` is destroyed, because it was configured with
    // paths inside that folder.
    SLComponent::Replace(nullptr);
    if (!loaded)
        Complain("the game would not load '" + file.string() + "' and would start with the defaults above; " +
                 "the file itself was not changed");
    return loaded ? 0 : 1;
}

}  // namespace cubeshot
