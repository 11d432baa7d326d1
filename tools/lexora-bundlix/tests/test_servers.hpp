#pragma once
// Loopback HTTP and HTTPS servers and a forward proxy, started for one test and stopped with it
// (tests/servers/http_test_server.py). The HTTPS servers use a test authority that only the test
// build trusts; a build configured without it skips the tests that need the servers.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lexora::tests {

class TestServers {
public:
    // Empty when the servers can be started here; otherwise why not (for GTEST_SKIP).
    static std::string unavailable_reason();

    TestServers();
    TestServers(const TestServers&) = delete;
    TestServers& operator=(const TestServers&) = delete;
    ~TestServers();

    // Full URLs of a path on each server, e.g. http("/bytes/10").
    std::string http(std::string_view path) const;
    std::string https(std::string_view path) const;
    std::string untrusted(std::string_view path) const;   // a certificate nobody trusts
    std::string other_name(std::string_view path) const;  // a trusted certificate for another host
    std::string proxy() const;                           // "http://127.0.0.1:{port}"
    int http_port() const { return http_port_; }
    int https_port() const { return https_port_; }

    // Every request the origins (all three together) and the proxy received so far, in arrival
    // order: objects with "method", "target" and "headers" ([[name, value], ...]).
    nlohmann::json origin_log() const;
    nlohmann::json proxy_log() const;

private:
    pid_t pid_ = -1;
    int stdin_fd_ = -1;
    int http_port_ = 0;
    int https_port_ = 0;
    int untrusted_port_ = 0;
    int other_name_port_ = 0;
    int proxy_port_ = 0;
};

// The bytes that /bytes/{n} and /gzip/{n} serve: byte i is i % 251.
std::string pattern_bytes(std::size_t n);

}  // namespace lexora::tests
