#pragma once

#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace cubeshot {

/// The log file behind DebuggerComponent: a start text (the earlier runs' text and this run's
/// header) followed by one entry per log message, written append-only.
///
/// The file always reads exactly as if the whole text were rewritten after every entry, without
/// rewriting what is already on disk:
/// - until the first entry the file on disk is left as it was;
/// - the first entry replaces the file atomically (temporary file, flush, rename) with the start
///   text and that entry, so a crash leaves the earlier file or the new one, never neither;
/// - every later entry is appended with one write to a descriptor opened for appending, so a
///   killed process leaves whole entries only.
/// Text that could not be written (a full disk, a folder without access) stays pending and is
/// written before the next entry, as the next rewrite would have healed it.
///
/// Thread-safe: `Append` may be called on any thread; one lock (the message lock) serialises
/// every change of the pending text and every file write. Nothing here logs or throws, so it can
/// serve inside the log's own listener.
class DebugLogFile {
public:
    explicit DebugLogFile(std::filesystem::path path);
    ~DebugLogFile();
    DebugLogFile(const DebugLogFile&) = delete;
    DebugLogFile& operator=(const DebugLogFile&) = delete;

    /// The text the file starts with; written together with the first entry.
    void Begin(std::string startText) noexcept;
    /// Adds one entry (any thread). Ignored after `Stop`.
    void Append(std::string_view entry) noexcept;
    /// Writes nothing more: later entries are dropped. What is on disk stays as it is.
    void Stop() noexcept;

    const std::filesystem::path& path() const { return path_; }
    bool stopped() const;
    /// Bytes accepted but not on disk yet (0 after every successful write).
    std::size_t pendingBytes() const;
    /// The reason of the latest failed write, empty when the latest write succeeded.
    std::string lastError() const;

    /// One entry as the file holds it: a line break; the local date and time (`FormatTime`), a
    /// separator and the message kind; a line break; the message and a line break; the stack
    /// trace and a line break.
    static std::string Entry(std::time_t time, std::string_view kind, std::string_view message,
                             std::string_view stackTrace, std::string_view space = " ");
    /// The culture-invariant general form of the local date and time: "MM/dd/yyyy HH:mm:ss"
    /// (24-hour clock). Independent of the process locale.
    static std::string FormatTime(std::time_t time);

private:
    /// Writes the pending text; the message lock is held.
    void FlushLocked() noexcept;
    void Fail(const char* action) noexcept;

    mutable std::mutex mutex_;  ///< the message lock
    const std::filesystem::path path_;
    std::string pending_;
    bool replaced_ = false;  ///< the start text is on disk: later entries are appended
    bool stopped_ = false;
    int fd_ = -1;
    std::string lastError_;
};

}  // namespace cubeshot
