#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

/// A file of JSON lines that only ever grows: each `Append` adds one line with one write to a
/// descriptor opened for appending, so a process killed at any moment loses at most the line
/// being written, never an earlier one. No buffering: a line is in the file (the kernel's page
/// cache) when `Append` returns.
///
/// A file whose last line was cut short by such a crash is healed when the next line is
/// written: a line break goes first, so the cut line stays a line of its own and the new one
/// reads whole.
///
/// I/O errors are not thrown: the line is dropped, and the first failure after a success logs
/// one warning with the reason. Thread-safe.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Writes `line` (one JSON value, without a line break) and a line break. False when it
    /// could not be written.
    bool Append(std::string_view line);

    const std::filesystem::path& path() const { return path_; }

private:
    bool OpenLocked();
    bool WriteAllLocked(std::string_view bytes);

    std::mutex mutex_;
    const std::filesystem::path path_;
    int fd_ = -1;
    /// The file ends in the middle of a line (a crash cut it): start with a line break.
    bool needsBreak_ = false;
    bool failing_ = false;
};

}  // namespace engine
