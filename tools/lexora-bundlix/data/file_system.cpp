#include "data/file_system.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "text/os_error.hpp"
#include "text/utf8.hpp"

namespace lexora {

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
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        ::close(fd);
        return std::unexpected(std::string("not a regular file"));
    }
    return fd;
}

std::expected<std::string, std::string> read_text_file(const std::string& path) {
    const auto opened = open_for_reading(path);
    if (!opened) return std::unexpected(opened.error());
    const int fd = *opened;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error_number = errno;
            ::close(fd);
            return std::unexpected(text::os_error_text(error_number));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!text::is_valid(bytes)) return std::unexpected(std::string("stream did not contain valid UTF-8"));
    return bytes;
}

std::expected<DirectoryListing, std::string> DirectoryListing::open(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return std::unexpected(text::os_error_text(errno));
    return DirectoryListing(dir);
}

DirectoryListing::DirectoryListing(DirectoryListing&& other) noexcept
    : dir_(std::exchange(other.dir_, nullptr)) {}

DirectoryListing& DirectoryListing::operator=(DirectoryListing&& other) noexcept {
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
