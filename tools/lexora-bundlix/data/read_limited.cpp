#include "data/read_limited.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "data/file_system.hpp"
#include "text/os_error.hpp"
#include "text/utf8.hpp"

namespace lexora {

namespace {

// Closes the descriptor however the read ends.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

constexpr std::size_t first_capacity = 64 * 1024;

}  // namespace

std::expected<std::string, std::string> read_limited(const std::string& path) {
    const auto opened = open_for_reading(path);
    if (!opened) return std::unexpected(opened.error());
    const FileDescriptor file{*opened};

    constexpr std::size_t limit = size_bound + 1;
    std::string bytes;
    std::size_t filled = 0;
    while (filled < limit) {
        if (filled == bytes.size()) {
            // Grow by doubling, and once the bound is near straight to the bound plus one
            // byte, so the buffer never holds room for more than that.
            std::size_t grown = std::max(first_capacity, bytes.size() * 2);
            if (grown >= size_bound) grown = limit;
            bytes.reserve(grown);
            bytes.resize(grown);
        }
        const ssize_t n = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(text::os_error_text(errno));
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > size_bound) {
        return std::unexpected(text::lossy(path) + ": larger than " + std::to_string(size_bound) + " bytes");
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace lexora
