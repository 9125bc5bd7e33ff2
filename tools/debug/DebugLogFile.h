#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace cubeshot {

/// The log file behind DebuggerComponent: a start text (the earlier runs' text and this run's
/// header) followed by one entry per log message, written append-only.
///
/// Whenever the process ends, a kill included, the next run's read (`ReadEarlier`) finds the
/// earlier file as it was, or the start text followed by whole entries only:
/// - until the first entry the file on disk is left as it was;
/// - the first entry replaces the file atomically (temporary file, flush, rename) with the start
///   text and that entry, so a crash leaves the earlier file or the new one, never neither;
/// - every later entry is appended with one write to a descriptor opened for appending. A kill
///   can end such a write short (the kernel checks for a fatal signal before each page), so
///   before it one write inside the first page of a side file ("<name>.append") records the
///   file's length before and after the text. `ReadEarlier` cuts a file whose length lies
///   strictly between the two back to "before": that append's text goes whole, with any whole
///   entries it carried for an earlier failed write. Any other length, or a side file that is
///   missing, unreadable, malformed or about another file, leaves the file as it is.
/// Read directly, the file may end in a torn entry until the next run has read it. When the
/// side file cannot be written the entries are appended all the same (no text is lost), but a
/// kill during such an append may leave a torn entry. Nothing is flushed to disk after an
/// append: a power loss may still drop or tear the latest entries.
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

    /// The file's text as the next run reads it (`engine::ReadWholeFile`'s errors and limits),
    /// with a partial entry that an interrupted append left at its end dropped, on disk too
    /// when the file can be written.
    static engine::Result<std::string> ReadEarlier(const std::filesystem::path& path);
    /// The side file beside `path` that records the append under way.
    static std::filesystem::path AppendRecordOf(const std::filesystem::path& path);

private:
    /// Writes the pending text; the message lock is held.
    void FlushLocked() noexcept;
    void Fail(const char* action) noexcept;
    /// Records, in the side file, that the file `inode` grows from `before` to `after` bytes, if
    /// the side file can be written; the message lock is held.
    void RecordAppendLocked(std::uint64_t inode, std::uint64_t before, std::uint64_t after) noexcept;

    mutable std::mutex mutex_;  ///< the message lock
    const std::filesystem::path path_;
    std::string pending_;
    bool replaced_ = false;  ///< the start text is on disk: later entries are appended
    bool stopped_ = false;
    int fd_ = -1;
    int recordFd_ = -1;           ///< the side file, or -1 until it opens
    std::int64_t tornFrom_ = -1;  ///< where a partly written append began, or -1
    std::string lastError_;
};

}  // namespace cubeshot
