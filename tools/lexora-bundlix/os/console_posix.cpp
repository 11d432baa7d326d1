/*
 * Writes console text straight to the standard output and error descriptors, repeating interrupted
 * and short writes until every byte is out. A failed write to standard output is reported on
 * standard error, then the process ends at once with status 101.
 */
#include "os/console.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "os/system_error.hpp"

namespace lexora::os {

namespace {

// Writes every byte to the file descriptor; returns 0 or the error number.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A short write leaves the rest of the bytes for the next pass.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

void write_or_die(int fd, const char* stream_name, std::string_view bytes) {
    if (const int error = write_all(fd, bytes); error != 0) {
        std::string diagnostic = "failed printing to ";
        diagnostic += stream_name;
        diagnostic += ": ";
        diagnostic += os_error_text(error);
        diagnostic += '\n';
        // Reporting a failed write to standard error on standard error would only fail again, so
        // it is skipped.
        if (fd != STDERR_FILENO) write_all(STDERR_FILENO, diagnostic);
        std::_Exit(101);
    }
}

}  // namespace

void print_line(std::string_view line) {
    std::string buffer;
    buffer.reserve(line.size() + 1);
    buffer.append(line);
    buffer.push_back('\n');
    write_or_die(STDOUT_FILENO, "stdout", buffer);
}

void print_error(std::string_view text) { write_or_die(STDERR_FILENO, "stderr", text); }

void runtime_failure(std::string_view diagnostic) {
    std::string line(diagnostic);
    line.push_back('\n');
    // The result of this write is ignored: the process ends with 101 either way.
    write_all(STDERR_FILENO, line);
    std::_Exit(101);
}

}  // namespace lexora::os
