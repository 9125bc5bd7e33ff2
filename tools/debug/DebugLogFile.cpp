#include "tools/debug/DebugLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/platform/FileIo.h"

namespace cubeshot {

namespace {

/// The side file's one record: "<inode> <before> <after>" in fixed-width decimal and a line
/// break, always the same size, so that rewriting it in place leaves nothing of the last one.
constexpr std::size_t kDigits = 20;
constexpr std::size_t kRecordSize = 3 * (kDigits + 1);

struct AppendRecord {
    std::uint64_t inode = 0;
    std::uint64_t before = 0;
    std::uint64_t after = 0;
};

bool ParseRecord(std::string_view text, AppendRecord& record) {
    if (text.size() != kRecordSize) return false;
    std::uint64_t* fields[] = {&record.inode, &record.before, &record.after};
    for (std::size_t i = 0; i < 3; ++i) {
        const char* begin = text.data() + i * (kDigits + 1);
        const char* end = begin + kDigits;
        if (!std::all_of(begin, end, [](char c) { return c >= '0' && c <= '9'; })) return false;
        if (std::from_chars(begin, end, *fields[i]).ptr != end) return false;
        if (*end != (i == 2 ? '\n' : ' ')) return false;
    }
    return record.before < record.after;
}

}  // namespace

DebugLogFile::DebugLogFile(std::filesystem::path path) : path_(std::move(path)) {}

DebugLogFile::~DebugLogFile() {
    if (fd_ >= 0) ::close(fd_);
    if (recordFd_ >= 0) ::close(recordFd_);
}

void DebugLogFile::Begin(std::string startText) noexcept {
    std::lock_guard lock(mutex_);
    if (replaced_ || stopped_) return;
    pending_ = std::move(startText);
}

void DebugLogFile::Append(std::string_view entry) noexcept {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    try {
        pending_ += entry;
    } catch (...) {
        lastError_ = "Out of memory for a log entry";
        return;
    }
    FlushLocked();
}

void DebugLogFile::Stop() noexcept {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (recordFd_ >= 0) {
        ::close(recordFd_);
        recordFd_ = -1;
    }
}

bool DebugLogFile::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

std::size_t DebugLogFile::pendingBytes() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

std::string DebugLogFile::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

void DebugLogFile::Fail(const char* action) noexcept {
    try {
        lastError_ = std::string(action) + " '" + path_.string() + "' failed: " + std::strerror(errno);
    } catch (...) {
        // The reason is lost; the pending text stays for the next attempt.
    }
}

void DebugLogFile::RecordAppendLocked(std::uint64_t inode, std::uint64_t before,
                                      std::uint64_t after) noexcept {
    if (recordFd_ < 0) {
        // Never through a link, never waiting on a FIFO.
        recordFd_ = ::open(AppendRecordOf(path_).c_str(),
                           O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (recordFd_ < 0) return;
        // Whatever followed a record there would make every record read as malformed.
        [[maybe_unused]] const int sized = ::ftruncate(recordFd_, kRecordSize);
    }
    char text[kRecordSize + 1];
    std::snprintf(text, sizeof text, "%020llu %020llu %020llu\n", static_cast<unsigned long long>(inode),
                  static_cast<unsigned long long>(before), static_cast<unsigned long long>(after));
    // One write inside the first page: a kill cannot tear it. If it fails the previous record
    // stays, and the file has grown past it, so it cuts nothing.
    [[maybe_unused]] const ssize_t put = ::pwrite(recordFd_, text, kRecordSize, 0);
}

void DebugLogFile::FlushLocked() noexcept {
    try {
        if (!replaced_) {
            if (const auto written = engine::WriteFileAtomically(path_, pending_); !written) {
                lastError_ = written.Error();
                return;
            }
            replaced_ = true;
            pending_.clear();
            lastError_.clear();
            // An earlier run's record describes the replaced file; a later file could reuse its
            // inode. The new file is whole, so no record is right until the next append.
            ::unlink(AppendRecordOf(path_).c_str());
            return;
        }
        if (fd_ < 0) {
            // Never through a link: the name was our own regular file a moment ago.
            fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
            if (fd_ < 0) {
                Fail("Opening");
                return;
            }
        }
        // Without a record the text is appended all the same: losing it would be worse than
        // the chance of a torn tail.
        std::uint64_t before = 0;
        if (struct stat info{}; ::fstat(fd_, &info) == 0) {
            const auto size = static_cast<std::uint64_t>(info.st_size);
            // A partly written append still counts from its start, so that its head goes too.
            before = tornFrom_ >= 0 ? std::min(static_cast<std::uint64_t>(tornFrom_), size) : size;
            RecordAppendLocked(static_cast<std::uint64_t>(info.st_ino), before, size + pending_.size());
        }
        std::size_t written = 0;
        while (written < pending_.size()) {
            const ssize_t put = ::write(fd_, pending_.data() + written, pending_.size() - written);
            if (put < 0) {
                if (errno == EINTR) continue;
                Fail("Appending to");
                break;
            }
            written += static_cast<std::size_t>(put);
        }
        if (written == pending_.size())
            tornFrom_ = -1;
        else if (tornFrom_ < 0)
            tornFrom_ = static_cast<std::int64_t>(before);
        pending_.erase(0, written);
        if (pending_.empty()) lastError_.clear();
    } catch (...) {
        lastError_ = "Writing the log file failed";
    }
}

std::filesystem::path DebugLogFile::AppendRecordOf(const std::filesystem::path& path) {
    std::filesystem::path record = path;
    record += ".append";
    return record;
}

engine::Result<std::string> DebugLogFile::ReadEarlier(const std::filesystem::path& path) {
    auto text = engine::ReadWholeFile(path);
    if (!text) return text;
    const auto recorded = engine::ReadWholeFile(AppendRecordOf(path), kRecordSize);
    AppendRecord record;
    if (!recorded || !ParseRecord(recorded.Value(), record)) return text;
    const std::uint64_t size = text.Value().size();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || static_cast<std::uint64_t>(info.st_ino) != record.inode ||
        size <= record.before || size >= record.after)
        return text;

    // The recorded append was cut short: what it wrote is a partial entry.
    text.Value().resize(record.before);
    const int file = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file >= 0) {
        // Best effort: what is read goes without the partial entry either way.
        struct stat now {};
        if (::fstat(file, &now) == 0 && static_cast<std::uint64_t>(now.st_ino) == record.inode &&
            static_cast<std::uint64_t>(now.st_size) == size) {
            [[maybe_unused]] const int cut = ::ftruncate(file, static_cast<off_t>(record.before));
        }
        ::close(file);
    }
    return text;
}

std::string DebugLogFile::FormatTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string DebugLogFile::Entry(std::time_t time, std::string_view kind, std::string_view message,
                                std::string_view stackTrace, std::string_view space) {
    std::string entry;
    entry.reserve(32 + kind.size() + message.size() + stackTrace.size());
    entry += '\n';
    entry += FormatTime(time);
    entry += space;
    entry += kind;
    entry += '\n';
    entry += message;
    entry += '\n';
    entry += stackTrace;
    entry += '\n';
    return entry;
}

}  // namespace cubeshot
