#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Result.h"

namespace cubeshot {

/// The XML form of a record (see XmlSaveLoad).
std::string WriteRecordXml(engine::RecordAccess& record);
/// Fills `record` from XML text; unknown elements are ignored, absent ones keep their values.
engine::Status ReadRecordXml(const std::string& text, engine::RecordAccess& record);

}  // namespace cubeshot
