#include "tools/debug/DebugLogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/platform/FileIo.h"

namespace cubeshot {

DebugLogFile::DebugLogFile(std::filesystem::path path) : path_(std::move(path)) {}

DebugLogFile::~DebugLogFile() {
    if (fd_ >= 0) ::close(fd_);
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
        pending_.erase(0, written);
        if (pending_.empty()) lastError_.clear();
    } catch (...) {
        lastError_ = "Writing the log file failed";
    }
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
