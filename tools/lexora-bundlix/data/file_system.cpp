/*
 * Reads files and lists directories for the loader, turning each failed system call into its error
 * text through text::os_error_text. open_for_reading checks the file's type, read_at_most builds
 * on it with a buffer that grows up to a limit, and read_text_file adds a UTF-8 check on top.
 * DirectoryListing owns a DIR handle and closes it when destroyed; it can be moved but not copied,
 * so the handle is closed once.
 */
#include "data/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "text/os_error.hpp"
#include "text/utf8.hpp"

namespace lexora {

namespace {

// Closes the descriptor however the read ends.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() { ::close(fd); }
};

// The first allocation. Later ones double it until the limit is near.
constexpr std::size_t first_capacity = 64 * 1024;

}  // namespace

std::string join_path(std::string_view path, std::string_view name) {
    std::string joined(path);
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

std::expected<int, std::string> open_for_reading(const std::string& path) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::unexpected(text::os_error_text(errno));
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error_number = errno;
        ::close(fd);
        return std::unexpected(text::os_error_text(error_number));
    }
    // A directory is allowed through here; its first read fails with the system's own error text.
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        ::close(fd);
        return std::unexpected(std::string("not a regular file"));
    }
    return fd;
}

std::expected<std::string, std::string> read_at_most(const std::string& path, std::size_t limit) {
    const auto opened = open_for_reading(path);
    if (!opened) return std::unexpected(opened.error());
    const FileDescriptor file{*opened};

    std::string bytes;
    std::size_t filled = 0;
    while (filled < limit) {
        if (filled == bytes.size()) {
            // Grow by doubling; once doubling would reach the limit, grow to the limit
            // itself, so the buffer never holds room for more than `limit` bytes.
            std::size_t grown = std::max(first_capacity, bytes.size() * 2);
            // For a limit of 100,000: the first step reserves 65,536 bytes, the next doubling to
            // 131,072 is at least 99,999, so the buffer grows to exactly 100,000.
            if (grown >= limit - 1) grown = limit;
            bytes.reserve(grown);
            bytes.resize(grown);
        }
        // Reads into the unfilled tail only, so the bytes already read are kept.
        const ssize_t n = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            // A read cut short by a signal is retried instead of being reported.
            if (errno == EINTR) continue;
            return std::unexpected(text::os_error_text(errno));
        }
        // Zero bytes means end of file. The resize after the loop drops the buffer's unfilled
        // tail.
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    return bytes;
}

std::expected<std::string, std::string> read_text_file(const std::string& path) {
    // With the largest size_t as the limit, the file is read in full, whatever its length.
    auto bytes = read_at_most(path, std::numeric_limits<std::size_t>::max());
    if (bytes && !text::is_valid(*bytes)) {
        return std::unexpected(std::string("stream did not contain valid UTF-8"));
    }
    return bytes;
}

std::expected<DirectoryListing, std::string> DirectoryListing::open(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return std::unexpected(text::os_error_text(errno));
    return DirectoryListing(dir);
}

// The moved-from listing is left with a null handle, so its destructor closes nothing.
DirectoryListing::DirectoryListing(DirectoryListing&& other) noexcept
    : dir_(std::exchange(other.dir_, nullptr)) {}

DirectoryListing& DirectoryListing::operator=(DirectoryListing&& other) noexcept {
    // Without this check, a self-move would close the handle and then keep the closed one.
    if (this != &other) {
        if (dir_) ::closedir(dir_);
        dir_ = std::exchange(other.dir_, nullptr);
    }
    return *this;
}

DirectoryListing::~DirectoryListing() {
    if (dir_) ::closedir(dir_);
}

std::expected<std::optional<std::string>, std::string> DirectoryListing::next() {
    for (;;) {
        // readdir returns null both at the end and on failure, so errno is cleared first to tell
        // the two apart.
        errno = 0;
        const dirent* entry = ::readdir(dir_);
        if (!entry) {
            if (errno != 0) return std::unexpected(text::os_error_text(errno));
            return std::optional<std::string>{};
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        return std::optional<std::string>{std::string(name)};
    }
}

}  // namespace lexora
