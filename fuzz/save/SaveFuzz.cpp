// The save file's decoder and the reader of the player's records. The input is read twice: as
// the JSON text the decoder hands over (where a mutation does the most), and as the file's
// encoded bytes. Whatever is accepted must write back to text that reads again to the same
// text: a save the game writes is a save it can read.

#include <string>

#include "FuzzSupport.h"
#include "engine/content/RecordJson.h"
#include "persistence/BinaryEncryption.h"
#include "persistence/ProjectData.h"

namespace {

void ReadAndWriteBack(std::string_view text) {
    cubeshot::ProjectData first;
    if (const auto status = engine::ReadRecordJson(text, first); !status) {
        fuzz_support::Rejected(status.Error());
        return;
    }
    const std::string written = engine::WriteRecordJson(first).text;
    cubeshot::ProjectData second;
    if (const auto status = engine::ReadRecordJson(written, second); !status)
        fuzz_support::Fail("a written save does not read back: " + status.Error(), written);
    if (engine::WriteRecordJson(second).text != written)
        fuzz_support::Fail("a save read back writes different text", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_support::Input(data, size);
    ReadAndWriteBack(input);
    const auto decoded = cubeshot::BinaryEncryption::DecodeText(std::string(input));
    if (!decoded) return 0;
    const auto again =
        cubeshot::BinaryEncryption::DecodeText(cubeshot::BinaryEncryption::EncodeText(decoded.Value()));
    if (!again || again.Value() != decoded.Value())
        fuzz_support::Fail("decoded text does not survive encoding", decoded.Value());
    ReadAndWriteBack(decoded.Value());
    return 0;
}
