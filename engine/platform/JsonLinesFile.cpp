#include "engine/platform/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool JsonLinesFile::OpenLocked() {
    if (fd_ >= 0) return true;
    // Never through a link, never a FIFO or device: the name is ours, in the data folder.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        errno = EINVAL;
        return false;
    }
    needsBreak_ = false;
    if (info.st_size > 0) {
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        char last = '\n';
        if (reader >= 0) {
            if (::pread(reader, &last, 1, info.st_size - 1) != 1) last = '\n';
            ::close(reader);
        }
        needsBreak_ = last != '\n';
    }
    return true;
}

bool JsonLinesFile::WriteAllLocked(std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    return true;
}

bool JsonLinesFile::Append(std::string_view line) {
    std::string text;
    text.reserve(line.size() + 2);
    std::unique_lock lock(mutex_);
    bool ok = OpenLocked();
    if (ok) {
        if (needsBreak_) text += '\n';
        text += line;
        text += '\n';
        // One write for the whole line: a short write (a full disk) is finished by the loop.
        ok = WriteAllLocked(text);
        if (ok) needsBreak_ = false;
    }
    if (!ok) {
        const std::string reason = std::strerror(errno);
        const bool first = !failing_;
        failing_ = true;
        // A failed write may have left part of the line: the next one starts on a new line.
        needsBreak_ = fd_ >= 0;
        lock.unlock();  // a log listener may write files of its own
        if (first)
            Log::Warning("Writing '" + path_.string() + "' failed: " + reason + "; the line was dropped");
        return false;
    }
    failing_ = false;
    return true;
}

}  // namespace engine
