#pragma once
// A test against the loopback servers: skipped where they cannot start, run with no proxy variable
// set (a test sets the ones it wants).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/test_servers.hpp"

namespace lexora::tests {

// The variables a download reads its proxy from.
inline constexpr const char* proxy_variables[] = {"ALL_PROXY",  "all_proxy", "HTTPS_PROXY", "https_proxy",
                                                  "HTTP_PROXY", "http_proxy", "NO_PROXY",   "no_proxy"};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string reason = TestServers::unavailable_reason(); !reason.empty()) GTEST_SKIP() << reason;
        for (const char* name : proxy_variables) ::unsetenv(name);
        servers_.emplace();
    }
    const TestServers& servers() const { return *servers_; }

private:
    std::optional<TestServers> servers_;
};

}  // namespace lexora::tests
