/*
 * Moves one described record between memory and JSON text by running it through the field reader
 * or the field writer, and reduces the outcome of a read to a single Status.
 */
#include "engine/content/RecordJson.h"

#include "engine/content/JsonFieldWriter.h"
#include "engine/content/detail/JsonFieldReader.h"

namespace engine {

Status ReadRecordJson(std::string_view text, RecordAccess& record, const RecordJsonReadOptions& options) {
    try {
        auto parsed = json_detail::Parse(text);
        if (!parsed) return Status::Fail(parsed.Error());
        json_detail::JsonFieldReader::Options readerOptions;
        readerOptions.rejectUnknownMembers = options.rejectUnknownMembers;
        readerOptions.resolver = options.resolver;
        json_detail::JsonFieldReader reader(parsed.Value(), "$", readerOptions);
        reader.ReadRecord(record);
        // The reader keeps its first error and skips whatever follows, so one check after the
        // whole walk is enough.
        if (reader.Failed()) return Status::Fail(reader.Error());
        return Status::Ok();
    } catch (const std::exception& error) {
        // A standard exception thrown while the record is being filled becomes a failed Status
        // too.
        return Status::Fail(std::string("unreadable JSON: ") + error.what());
    }
}

RecordJsonText WriteRecordJson(RecordAccess& record, int indent) {
    JsonFieldWriter::Options options;
    options.indent = indent;
    JsonFieldWriter writer(options);
    writer.WriteRecord(record);
    RecordJsonText result;
    result.warnings = writer.Warnings();
    result.text = writer.Take();
    return result;
}

}  // namespace engine
