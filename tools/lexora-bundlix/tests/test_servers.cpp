/*
 * Starts the loopback servers as a child Python process, learns their ports, and then hands out
 * URLs and request logs for them. The constructor forks and points the child's standard input at a
 * pipe whose write end the parent keeps. It points the child's standard output at a pipe the
 * parent reads up to the first line feed: one JSON object with five ports. The destructor closes
 * the kept write end, which ends the servers, and then waits for the child. The logs are fetched
 * with a bare socket GET, never through the client under test; a build without the test authority
 * gets the reason text thrown from the constructor.
 */
#include "tests/test_servers.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace lexora::tests {

namespace {

// One GET over a plain socket, so that reading the logs never goes through the client under test
// (or through a proxy that a test has set in the environment).
std::string raw_get(int port, std::string_view path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot connect to the test server");
    }
    // HTTP/1.0 without keep-alive asks the server to close after one answer, and the read loop
    // below stops only at end of stream.
    const std::string request = "GET " + std::string(path) + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    // A short write is treated as a failure, not retried.
    if (::write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
        ::close(fd);
        throw std::runtime_error("cannot send to the test server");
    }
    std::string response;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried; zero (end of stream) or any other error ends the loop
        // with what has arrived so far.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        response.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Only the body is returned: the status line and headers are dropped unchecked, and an answer
    // with no blank line after its headers is an error.
    const std::size_t head_end = response.find("\r\n\r\n");
    if (head_end == std::string::npos) throw std::runtime_error("no answer from the test server");
    return response.substr(head_end + 4);
}

}  // namespace

// Decided at compile time: without LEXORA_TEST_PKI_DIR there is always a reason; with it, a reason
// only when server.pem is missing there.
std::string TestServers::unavailable_reason() {
#ifndef LEXORA_TEST_PKI_DIR
    return "the test build has no test authority: configure it with "
           "-DLEXORA_EXTRA_ROOTS_PEM=<dir>/ca.pem from tests/servers/make_test_pki.sh <dir>";
#else
    if (!std::filesystem::exists(std::filesystem::path(LEXORA_TEST_PKI_DIR) / "server.pem")) {
        return "the test authority is missing from " LEXORA_TEST_PKI_DIR;
    }
    return {};
#endif
}

TestServers::TestServers() {
#ifdef LEXORA_TEST_PKI_DIR
    int to_server[2];
    int from_server[2];
    // O_CLOEXEC keeps the pipes' original descriptors out of the executed script; dup2 in the
    // child makes copies at 0 and 1 that do survive the exec.
    if (::pipe2(to_server, O_CLOEXEC) != 0 || ::pipe2(from_server, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(to_server[0], 0);
        ::dup2(from_server[1], 1);
        const char* argv[] = {LEXORA_PYTHON, LEXORA_TEST_SERVER_SCRIPT, "--pki", LEXORA_TEST_PKI_DIR, nullptr};
        ::execv(argv[0], const_cast<char**>(argv));
        ::_exit(127);
    }
    ::close(to_server[0]);
    ::close(from_server[1]);
    // Nothing is ever written here; only closing it matters, in the destructor.
    stdin_fd_ = to_server[1];

    // The servers' one line of ports, once they all listen.
    std::string line;
    // Reads byte by byte up to the first line feed; end of stream before any byte leaves the line
    // empty.
    char c;
    while (::read(from_server[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    ::close(from_server[0]);
    if (line.empty()) throw std::runtime_error("the test servers did not start");
    // Throws on text that is not JSON, and each at() throws when a port is missing.
    const auto ports = nlohmann::json::parse(line);
    http_port_ = ports.at("http");
    https_port_ = ports.at("https");
    untrusted_port_ = ports.at("untrusted");
    other_name_port_ = ports.at("other_name");
    proxy_port_ = ports.at("proxy");
#else
    throw std::runtime_error(unavailable_reason());
#endif
}

TestServers::~TestServers() {
    // The servers end when their standard input closes.
    if (stdin_fd_ >= 0) ::close(stdin_fd_);
    // Closing must come before waiting: the servers end only when their input closes, so waiting
    // first would block forever.
    if (pid_ > 0) {
        int status;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

std::string TestServers::http(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(http_port_) + std::string(path);
}
std::string TestServers::https(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(https_port_) + std::string(path);
}
std::string TestServers::untrusted(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(untrusted_port_) + std::string(path);
}
std::string TestServers::other_name(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(other_name_port_) + std::string(path);
}
std::string TestServers::proxy() const { return "http://127.0.0.1:" + std::to_string(proxy_port_); }

// One log for all three origins, read from the plain HTTP port.
nlohmann::json TestServers::origin_log() const { return nlohmann::json::parse(raw_get(http_port_, "/__log")); }
nlohmann::json TestServers::proxy_log() const { return nlohmann::json::parse(raw_get(proxy_port_, "/__log")); }

std::string pattern_bytes(std::size_t n) {
    std::string bytes(n, '\0');
    // With n = 253 the bytes run 0, 1, ..., 250 and then 0, 1 again.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

}  // namespace lexora::tests
