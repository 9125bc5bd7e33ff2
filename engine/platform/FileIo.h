#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// Reads a whole file as bytes. Fails (with the reason) when it is missing, unreadable or
/// larger than `maxBytes`, so that a damaged or hostile file cannot exhaust memory.
Result<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes = 64u << 20);

/// Replaces the file's content so that a crash at any moment leaves either the old content or
/// the new one: writes "<name>.tmp" beside it, flushes it to disk, renames it over the file and
/// flushes the folder. The folder must exist.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

/// Renames an unreadable file to "<name>.unreadable-<YYYYMMDD-HHMMSS>" (with "-2", "-3"... when
/// taken) so that nothing overwrites it; returns the new path.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path);

}  // namespace engine
