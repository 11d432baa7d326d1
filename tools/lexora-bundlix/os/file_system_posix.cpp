#include "os/file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "os/memory.hpp"
#include "os/system_error.hpp"
#include "text/utf8.hpp"

namespace lexora::os {

namespace {

// Closes the descriptor however the work on it ends.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

constexpr std::size_t min_growth = 4096;
constexpr std::size_t write_piece = 1024 * 1024;

bool is_directory(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// mkdir -p: 0 or the error number of the step that failed.
int make_directories(const std::string& path) {
    if (path.empty()) return 0;
    if (::mkdir(path.c_str(), 0777) == 0) return 0;
    const int error_number = errno;
    if (error_number == EEXIST) return is_directory(path) ? 0 : EEXIST;
    if (error_number != ENOENT) return error_number;
    // A parent is missing: make it, then try again.
    std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return error_number;
    const std::size_t slash = path.rfind('/', end);
    if (slash == std::string::npos) return error_number;
    const std::size_t parent_end = path.find_last_not_of('/', slash);
    if (parent_end == std::string::npos) return error_number;  // the parent is the root
    if (const int parent_error = make_directories(path.substr(0, parent_end + 1)); parent_error != 0) {
        return parent_error;
    }
    if (::mkdir(path.c_str(), 0777) == 0) return 0;
    if (errno == EEXIST && is_directory(path)) return 0;
    return errno;
}

// Whether the status is that of a regular file that no other name shares.
bool is_sole_regular_file(const struct stat& status) { return S_ISREG(status.st_mode) && status.st_nlink == 1; }

// How often a name that keeps changing under a write is tried before the write gives up: far more
// often than runs sharing a directory would ever make it change.
constexpr int max_attempts = 1000;
constexpr const char* replaced_text = "replaced by another process while it was being written";

// Opens a regular file of this name for writing, without truncating it. Whatever else stands at the
// name (a symbolic link, a named pipe, a socket, a device, a file with another hard link) is unlinked
// first and a new file created: the name is never followed, and opening never blocks. A directory
// stays and fails the open with the system's error number.
std::expected<FileDescriptor, int> open_own_file(const std::string& path) {
    int error_number = ELOOP;
    for (int attempt = 0; attempt < max_attempts; ++attempt) {
        struct stat seen;
        if (::lstat(path.c_str(), &seen) == 0 && !S_ISDIR(seen.st_mode) && !is_sole_regular_file(seen) &&
            ::unlink(path.c_str()) != 0 && errno != ENOENT) {
            return std::unexpected(errno);
        }
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            error_number = errno;
            // Something other than a file stood at the name when it was opened: start again.
            if (error_number == ELOOP || error_number == ENXIO || error_number == EINTR) continue;
            return std::unexpected(error_number);
        }
        FileDescriptor file(fd);
        struct stat opened;
        if (::fstat(fd, &opened) != 0) return std::unexpected(errno);
        if (is_sole_regular_file(opened)) {
            // Not blocking mattered only for opening; a regular file's writes never block anyway.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return file;
        }
    }
    return std::unexpected(error_number);
}

// Takes an exclusive advisory lock on the open file or directory, waiting at most `patience` for
// another holder to let go: a run holds its lock only while it writes bytes it already has, so a
// lock held longer belongs to a process that is stopped or stuck. A file system without such locks
// lets everyone go on at once, as if there were none.
std::expected<void, std::string> lock_exclusively(int fd, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
        const int error_number = errno;
        if (error_number == EINTR) continue;
        if (error_number == ENOLCK || error_number == EOPNOTSUPP || error_number == EINVAL) return {};
        if (error_number != EWOULDBLOCK) return std::unexpected(os_error_text(error_number));
        if (std::chrono::steady_clock::now() >= deadline) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience).count();
            return std::unexpected("locked by another process for more than " + std::to_string(seconds) + " seconds");
        }
        const timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

// The directory a file name is in, locked while names in it are looked at and changed, so that no
// other run unlinks or renames a name between another's look and its change. Without a directory
// that can be opened, nothing is locked.
class DirectoryLock {
public:
    static std::expected<DirectoryLock, std::string> take(const std::string& file, std::chrono::milliseconds patience) {
        const std::size_t slash = file.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : file.substr(0, slash + 1);
        DirectoryLock lock(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (lock.dir_.fd >= 0) {
            if (auto locked = lock_exclusively(lock.dir_.fd, patience); !locked) {
                return std::unexpected(path_error(dir, locked.error()));
            }
        }
        return lock;
    }

private:
    explicit DirectoryLock(int fd) : dir_(fd) {}
    FileDescriptor dir_;  // closing it lets go of the lock
};

// Whether the name still stands for the open file, and for nothing else.
bool still_named(int fd, const std::string& path) {
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino && is_sole_regular_file(opened);
}

// Truncates the open file, then writes every byte; a failure gives the path and what went wrong.
std::expected<void, std::string> replace_content(int fd, std::string_view bytes, const std::string& path) {
    while (::ftruncate(fd, 0) != 0) {
        if (errno != EINTR) return std::unexpected(path_error(path, os_error_text(errno)));
    }
    while (!bytes.empty()) {
        // In pieces: one write of many megabytes is much slower on some systems than several of one.
        const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), write_piece));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(path_error(path, os_error_text(errno)));
        }
        if (n == 0) return std::unexpected(path_error(path, "failed to write whole buffer"));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Closes the file; a failed close can be the first report of a failed write.
std::expected<void, std::string> close_checked(FileDescriptor& file, const std::string& path) {
    const int fd = std::exchange(file.fd, -1);
    if (::close(fd) != 0 && errno != EINTR) return std::unexpected(path_error(path, os_error_text(errno)));
    return {};
}

}  // namespace

std::expected<FileReader, std::string> FileReader::open(const std::string& path) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::unexpected(os_error_text(errno));
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error_number = errno;
        ::close(fd);
        return std::unexpected(os_error_text(error_number));
    }
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        ::close(fd);
        return std::unexpected(std::string("not a regular file"));
    }
    return FileReader(fd, S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0);
}

FileReader::FileReader(FileReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

FileReader& FileReader::operator=(FileReader&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::expected<std::size_t, std::string> FileReader::read(std::span<char> buffer) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::unexpected(os_error_text(errno));
    }
}

std::string join_path(std::string_view path, std::string_view name) {
    std::string joined(path);
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

std::expected<std::string, std::string> read_at_most(const std::string& path, std::size_t limit) {
    auto file = FileReader::open(path);
    if (!file) return std::unexpected(std::move(file.error()));

    // Room for the size the system states, plus one byte to see the end, so that a file holds about
    // its own size in memory; a file that grows while it is read gets more room by doubling, up to
    // the limit and never past it.
    std::string bytes;
    std::size_t room = file->size() < limit ? static_cast<std::size_t>(file->size()) + 1 : limit;
    std::size_t filled = 0;
    while (filled < limit) {
        if (filled == bytes.size()) {
            if (filled != 0) room = filled >= limit / 2 ? limit : std::min(limit, std::max(filled * 2, min_growth));
            reserve_bytes(bytes, room);
            bytes.resize(room);
        }
        const auto n = file->read(std::span(bytes.data() + filled, bytes.size() - filled));
        if (!n) return std::unexpected(std::move(n.error()));
        if (*n == 0) break;
        filled += *n;
    }
    bytes.resize(filled);
    return bytes;
}

std::expected<std::string, std::string> read_text_file(const std::string& path) {
    auto bytes = read_at_most(path, std::numeric_limits<std::size_t>::max());
    if (bytes && !text::is_valid(*bytes)) {
        return std::unexpected(std::string("stream did not contain valid UTF-8"));
    }
    return bytes;
}

struct DirectoryListing::Handle {
    DIR* dir;
    ~Handle() { ::closedir(dir); }
};

DirectoryListing::DirectoryListing(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
DirectoryListing::DirectoryListing(DirectoryListing&& other) noexcept = default;
DirectoryListing& DirectoryListing::operator=(DirectoryListing&& other) noexcept = default;
DirectoryListing::~DirectoryListing() = default;

std::expected<DirectoryListing, std::string> DirectoryListing::open(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return std::unexpected(os_error_text(errno));
    return DirectoryListing(std::unique_ptr<Handle>(new Handle{dir}));
}

std::expected<std::optional<std::string>, std::string> DirectoryListing::next() {
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(handle_->dir);
        if (!entry) {
            if (errno != 0) return std::unexpected(os_error_text(errno));
            return std::optional<std::string>{};
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        return std::optional<std::string>{std::string(name)};
    }
}

std::expected<void, std::string> create_directories(const std::string& path) {
    if (const int error_number = make_directories(path); error_number != 0) {
        return std::unexpected(path_error(path, os_error_text(error_number)));
    }
    return {};
}

std::expected<void, std::string> write_file(const std::string& path, std::string_view bytes) {
    auto file = open_own_file(path);
    if (!file) return std::unexpected(path_error(path, os_error_text(file.error())));
    if (auto written = replace_content(file->fd, bytes, path); !written) return written;
    return close_checked(*file, path);
}

std::expected<void, std::string> write_then_rename(const std::string& temporary, const std::string& path,
                                                   std::string_view bytes, std::chrono::milliseconds patience) {
    for (int attempt = 0; attempt < max_attempts; ++attempt) {
        auto file = [&]() -> std::expected<FileDescriptor, std::string> {
            auto names = DirectoryLock::take(temporary, patience);
            if (!names) return std::unexpected(std::move(names.error()));
            auto opened = open_own_file(temporary);
            if (!opened) return std::unexpected(path_error(temporary, os_error_text(opened.error())));
            return std::move(*opened);
        }();
        if (!file) return std::unexpected(std::move(file.error()));
        if (auto locked = lock_exclusively(file->fd, patience); !locked) {
            return std::unexpected(path_error(temporary, locked.error()));
        }
        // While this run waited for its turn, the run before it may have renamed the file into place
        // (or something else replaced it): then the name no longer holds the file locked here.
        if (!still_named(file->fd, temporary)) continue;
        if (auto written = replace_content(file->fd, bytes, temporary); !written) return written;
        // A failed close can be the first report of a failed write, so the file is closed before its
        // rename; a second descriptor keeps it locked until then, so that no other run writes it once
        // it has its final name.
        const int kept = ::fcntl(file->fd, F_DUPFD_CLOEXEC, 0);
        if (kept < 0) return std::unexpected(path_error(temporary, os_error_text(errno)));
        const FileDescriptor lock(kept);
        if (auto closed = close_checked(*file, temporary); !closed) return closed;
        auto names = DirectoryLock::take(temporary, patience);
        if (!names) return std::unexpected(std::move(names.error()));
        if (!still_named(lock.fd, temporary)) continue;
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            return std::unexpected(path_error(path, os_error_text(errno)));
        }
        return {};
    }
    return std::unexpected(path_error(temporary, replaced_text));
}

}  // namespace lexora::os
