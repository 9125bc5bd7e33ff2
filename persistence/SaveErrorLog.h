#pragma once

#include <string>

namespace cubeshot {

/// Writes a save or load failure through the shared error logger: one warning of the message,
/// the stack trace (none: failures are results, not exceptions) and the source.
void LogSaveError(const std::string& message, const std::string& source);

}  // namespace cubeshot
