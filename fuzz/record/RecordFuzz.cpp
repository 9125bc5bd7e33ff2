// The XML record reader (the save service's XML kind) on the player's records. Whatever is
// accepted must write back to XML that reads again to the same XML.

#include <string>

#include "FuzzSupport.h"
#include "persistence/ProjectData.h"
#include "persistence/XmlRecord.h"

namespace {

std::string Write(cubeshot::ProjectData& data) {
    engine::fields_detail::RecordOf<cubeshot::ProjectData> access(data);
    return cubeshot::WriteRecordXml(access);
}

engine::Status Read(std::string_view text, cubeshot::ProjectData& data) {
    engine::fields_detail::RecordOf<cubeshot::ProjectData> access(data);
    return cubeshot::ReadRecordXml(std::string(text), access);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_support::Input(data, size);
    cubeshot::ProjectData first;
    if (const auto status = Read(input, first); !status) {
        fuzz_support::Rejected(status.Error());
        return 0;
    }
    const std::string written = Write(first);
    cubeshot::ProjectData second;
    if (const auto status = Read(written, second); !status)
        fuzz_support::Fail("a written record does not read back: " + status.Error(), written);
    if (Write(second) != written) fuzz_support::Fail("a record read back writes different XML", written);
    return 0;
}
