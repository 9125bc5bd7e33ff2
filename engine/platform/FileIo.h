#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// Reads a whole file as bytes. Fails (with the reason) when it is missing, unreadable, not a
/// regular file or larger than `maxBytes`, so that a damaged or hostile file cannot exhaust
/// memory. Never waits: a FIFO or a device is refused without being read.
Result<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes = 64u << 20);

/// The ending of the atomic writer's temporary files.
inline constexpr const char* kTemporarySuffix = ".tmp";

/// Replaces the file's content so that a crash at any moment leaves either the old content or
/// the new one: writes "<name>.tmp" beside it, flushes it to disk, renames it over the file and
/// flushes the folder. The folder must exist.
///
/// What an earlier run left at "<name>.tmp" neither redirects nor blocks the save: a file or a
/// link is removed (a link is never followed), an empty folder too, and a folder with content is
/// moved aside (`MoveAside`). The temporary file is then created exclusively.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

/// Clears the name `temporary` (an atomic writer's "<name>.tmp") of what an interrupted write
/// left there, as `WriteFileAtomically` does before writing; nothing there is success.
Status RemoveStaleTemporary(const std::filesystem::path& temporary);

/// Renames an unreadable file to "<name>.unreadable-<YYYYMMDD-HHMMSS>" (with "-2", "-3"... when
/// taken) so that nothing overwrites it; returns the new path.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path);

}  // namespace engine
