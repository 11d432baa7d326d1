/*
 * Starts a program as a child process and captures its output, and lays out the scratch
 * language-data tree the test build reads. run forks and points the child's descriptors at pipes
 * or a file, then execs. drain reads both pipes until each reaches end of file, and then the exit
 * status is collected. All Workspace methods work under real_root/language-data.
 */
#include "tests/e2e_support.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace lexora::e2e {

namespace {

// real_root lies two levels above the package directory, the same place root() spells as "/../..".
const fs::path package_dir{LEXORA_E2E_PACKAGE_DIR};
const fs::path real_root = package_dir.parent_path().parent_path();

// Polling both pipes lets the child fill one while the other is idle, without the parent blocking
// on a single read. A descriptor of -1 is ignored by poll.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    // Counts the pipes still open. The loop ends once each of them has reached end of file or an
    // error.
    int open_count = (out_fd >= 0) + (err_fd >= 0);
    if (out_fd < 0) fds[0].fd = -1;
    char buf[65536];
    while (open_count > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR also lead to a read, which then returns 0 or fails, and the pipe
            // is closed.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? out : err).append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // EINTR leaves the pipe open so that the next poll retries it.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

}  // namespace

RunResult run(const std::vector<std::string>& args, const RunOptions& options) {
    // When stdout_path is set no output pipe is made, and -1 then tells the close and drain calls
    // to skip it.
    int out_pipe[2] = {-1, -1};
    int err_pipe[2];
    // Close-on-exec: a tool started meanwhile from another thread must not hold these pipes open.
    if (!options.stdout_path && pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

    const std::string program = options.executable.value_or(LEXORA_E2E_EXECUTABLE);
    std::vector<std::string> argv_text;
    // argv[0] is program_name when given, otherwise the program's path.
    argv_text.push_back(options.program_name.value_or(program));
    argv_text.insert(argv_text.end(), args.begin(), args.end());

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (options.stdout_path) {
            const int fd = open(options.stdout_path->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Code 127, the same as a failed exec.
            if (fd < 0) _exit(127);
            // dup2 clears close-on-exec on descriptor 1, so the copy survives execv while the
            // pipe's own ends close.
            dup2(fd, 1);
        } else {
            dup2(out_pipe[1], 1);
        }
        dup2(err_pipe[1], 2);
        // Standard input reads /dev/null, so the tool never waits on the test's input.
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        // Only the child's environment changes.
        for (const auto& [name, value] : options.env) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::vector<char*> argv;
        for (auto& a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent must close its write ends, or the read ends never reach end of file and drain
    // never returns.
    if (out_pipe[1] >= 0) close(out_pipe[1]);
    close(err_pipe[1]);
    RunResult result;
    drain(out_pipe[0], err_pipe[0], result.out, result.err);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal gives -1.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return result;
}

// Removes both language-data and target under real_root, then lays out an empty tree.
Workspace::Workspace() {
    fs::create_directories(package_dir);
    fs::remove_all(real_root / "language-data");
    fs::remove_all(real_root / "target");
    fs::create_directories(real_root / "language-data" / "checks");
    fs::create_directories(real_root / "language-data" / "licences");
    write("manifest.toml", "");
}

// Left unnormalized because the tool prints the path in this form.
std::string Workspace::root() const { return package_dir.string() + "/../.."; }

std::string Workspace::data_root() const { return root() + "/language-data"; }

void Workspace::write(std::string_view relative_path, std::string_view bytes) const {
    const fs::path path = real_root / "language-data" / fs::path(relative_path);
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write throws with the full path.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void Workspace::make_dir(std::string_view relative_path) const {
    fs::create_directories(real_root / "language-data" / fs::path(relative_path));
}

void Workspace::remove(std::string_view relative_path) const {
    fs::remove_all(real_root / "language-data" / fs::path(relative_path));
}

}  // namespace lexora::e2e
