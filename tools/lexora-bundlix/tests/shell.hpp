#pragma once
// Running a shell command from a test, for the standard tools that read what the tool wrote.

#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace lexora::tests {

struct ShellResult {
    int status;          // the exit status, or -1 when the command did not exit normally
    std::string output;  // standard output and standard error together
};

inline ShellResult run_shell(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// A path as one word of a shell command.
inline std::string quoted(const std::string& path) {
    std::string word = "'";
    for (const char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

}  // namespace lexora::tests
