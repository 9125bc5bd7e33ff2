/*
 * Reads files whole under a size limit and replaces them so that readers find either the old or
 * the new content. A save passes through a temporary name beside the target: that name is cleared,
 * created exclusively, filled, flushed and then renamed over the target, and this order is what
 * makes the replacement atomic. A folder with content blocking the temporary name is renamed
 * rather than deleted. Nothing is kept between calls; errors travel back as text built from
 * `errno`.
 */
#include "engine/platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

// Reads `errno`, so it has to run before any other system call: the writer builds its text first
// and unlinks the temporary file afterwards, because the unlink could replace the reason.
std::string ErrnoText(const char* action, const std::filesystem::path& path) {
    return std::string(action) + " '" + path.string() + "' failed: " + std::strerror(errno);
}

/// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    /// Closes now and reports the result (a close can report a late write error).
    bool Close() {
        const int fd = fd_;
        // Cleared whatever `close` returns, so that the destructor does not close the same number
        // again, which by then may belong to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::filesystem::path TemporaryOf(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += kTemporarySuffix;
    return temporary;
}

}  // namespace

Result<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer (forever, at start); the kind is
    // checked before anything is read, and regular files ignore the flag.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) return Result<std::string>::Fail(ErrnoText("Opening", path));
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return Result<std::string>::Fail(ErrnoText("Reading", path));
    if (!S_ISREG(info.st_mode))
        return Result<std::string>::Fail(std::string("'") + path.string() + "' is not a regular file");
    // Refuses a file known to be too large before any of it is read. `st_size` is signed, hence
    // the cast for the comparison.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return Result<std::string>::Fail(std::string("'") + path.string() + "' is larger than " +
                                         std::to_string(maxBytes) + " bytes");
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Result<std::string>::Fail(ErrnoText("Reading", path));
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<std::size_t>(got));
        // Checked again while reading, because the file may grow after `fstat`, and some special
        // file systems report a size of 0 for files that do have content. The string passes the
        // limit by one buffer at most.
        if (contents.size() > maxBytes)
            return Result<std::string>::Fail(std::string("'") + path.string() + "' is larger than " +
                                             std::to_string(maxBytes) + " bytes");
    }
    return Result<std::string>::Ok(std::move(contents));
}

Status RemoveStaleTemporary(const std::filesystem::path& temporary) {
    struct stat info {};
    if (::lstat(temporary.c_str(), &info) != 0) {
        // A missing name is the usual case and counts as cleared; the removals below accept ENOENT
        // too, in case the entry vanishes after this check.
        if (errno == ENOENT) return Status::Ok();
        return Status::Fail(ErrnoText("Inspecting", temporary));
    }
    if (!S_ISDIR(info.st_mode)) {
        // A link is removed itself, never followed.
        if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
            return Status::Fail(ErrnoText("Removing the stale", temporary));
        return Status::Ok();
    }
    // `rmdir` succeeds on an empty folder alone, so trying it also answers whether there is
    // content to keep.
    if (::rmdir(temporary.c_str()) == 0 || errno == ENOENT) return Status::Ok();
    // A folder with something in it is nobody's save: keep it, out of the way.
    if (const auto moved = MoveAside(temporary); !moved) return Status::Fail(moved.Error());
    return Status::Ok();
}

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    const std::filesystem::path temporary = TemporaryOf(path);
    if (const auto removed = RemoveStaleTemporary(temporary); !removed) return removed;
    {
        // Exclusive and without following links: whatever appears at the name in between makes
        // the save fail instead of redirecting it.
        FileDescriptor file(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (file.Get() < 0) return Status::Fail(ErrnoText("Creating", temporary));
        std::size_t written = 0;
        // A write may take fewer bytes than offered: if 4 of 10 go in, the next round starts at
        // offset 4 with 6 left. Empty contents skip the loop and give an empty file.
        while (written < contents.size()) {
            const ssize_t put = ::write(file.Get(), contents.data() + written, contents.size() - written);
            if (put < 0) {
                if (errno == EINTR) continue;
                const auto error = ErrnoText("Writing", temporary);
                ::unlink(temporary.c_str());
                return Status::Fail(error);
            }
            written += static_cast<std::size_t>(put);
        }
        // The data must reach the disk before the rename. Otherwise a crash could leave the new
        // name in place with content that was not yet stored.
        if (::fsync(file.Get()) != 0 || !file.Close()) {
            const auto error = ErrnoText("Flushing", temporary);
            ::unlink(temporary.c_str());
            return Status::Fail(error);
        }
    }
    // The temporary file is in the same folder and so normally on the same file system, where
    // `rename` swaps the target in one step. On failure the old file is untouched.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const auto error = ErrnoText("Renaming over", path);
        ::unlink(temporary.c_str());
        return Status::Fail(error);
    }
    // The rename itself is durable only once the folder is flushed.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A failure here is not reported: the new content already stands under its name, and only its
    // survival of a sudden power loss is less certain.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0) ::fsync(directory.Get());
    return Status::Ok();
}

Result<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = path;
    base += std::string(".unreadable-") + stamp;
    std::filesystem::path target = base;
    std::error_code error;
    // A name that cannot be examined counts as taken, so an error leads to the next number instead
    // of a guess. The names run from the bare stamp through "-2" up to "-1000"; the limit ends the
    // loop if every check keeps failing.
    for (int n = 2; std::filesystem::exists(target, error) || error; ++n) {
        if (n > 1000)
            return Result<std::filesystem::path>::Fail("no free name to move '" + path.string() + "' to");
        target = base;
        target += "-";
        target += std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0)
        return Result<std::filesystem::path>::Fail(ErrnoText("Moving aside", path));
    return Result<std::filesystem::path>::Ok(target);
}

}  // namespace engine
