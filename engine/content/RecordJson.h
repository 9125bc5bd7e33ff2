#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentResolver.h"
#include "engine/content/Fields.h"
#include "engine/core/Result.h"

namespace engine {

struct RecordJsonReadOptions {
    /// Content files report members that name no field; stored records ignore them.
    bool rejectUnknownMembers = false;
    /// Resolves asset and template paths; without one, such references are refused.
    ContentResolver* resolver = nullptr;
};

/// The JSON text of a record and what had no faithful JSON form (see JsonFieldWriter).
struct RecordJsonText {
    std::string text;
    std::vector<std::string> warnings;
};

/// Fills `record` from JSON text: members present overwrite fields, absent ones keep what the
/// record holds. On failure the record may be partly filled: read into a fresh record and keep
/// it only on success. The error names the JSON path and what was expected. Never throws.
Status ReadRecordJson(std::string_view text, RecordAccess& record, const RecordJsonReadOptions& options = {});

/// The record as JSON text; `indent` 0 writes it compact, without any whitespace.
RecordJsonText WriteRecordJson(RecordAccess& record, int indent = 0);

template <Described T>
Status ReadRecordJson(std::string_view text, T& record, const RecordJsonReadOptions& options = {}) {
    fields_detail::RecordOf<T> access(record);
    return ReadRecordJson(text, static_cast<RecordAccess&>(access), options);
}

template <Described T>
RecordJsonText WriteRecordJson(T& record, int indent = 0) {
    fields_detail::RecordOf<T> access(record);
    return WriteRecordJson(static_cast<RecordAccess&>(access), indent);
}

}  // namespace engine
