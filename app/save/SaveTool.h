#pragma once

#include <filesystem>
#include <string>

namespace cubeshot {

/// The commands of cubeshot-save; each returns the exit code and writes its result to standard
/// output and its complaints to standard error.

/// Prints the decoded JSON text of a save file; 1 when it does not decode.
int DecodeSave(const std::filesystem::path& file);
/// Writes the encoding of a JSON text file as a save file (atomically); 1 when that fails.
int EncodeSave(const std::filesystem::path& jsonFile, const std::filesystem::path& out);
/// Loads a save file exactly as the game would and prints the compact JSON it would write back;
/// 0 when the load succeeded, 1 when the game would have used defaults (then prints those).
/// The file itself is never changed: the load runs on a copy in a temporary folder.
int NormalizeSave(const std::filesystem::path& file);

}  // namespace cubeshot
