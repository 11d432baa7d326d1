/*
 * Checks proxy selection against environments given as maps, with the process environment left
 * out, and valid_proxy_url against accepted and rejected texts.
 */
#include "fetch/proxy_settings.hpp"

#include <gtest/gtest.h>

#include <map>

namespace lexora {
namespace {

// A name missing from the map reads as unset.
ProxySettings settings_of(const std::map<std::string, std::string>& environment) {
    return proxy_settings([&](const std::string& name) -> std::optional<std::string> {
        const auto it = environment.find(name);
        if (it == environment.end()) return std::nullopt;
        return it->second;
    });
}

TEST(ProxySettings, TheFirstSetAndValidVariableWinsInItsOrder) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string proxy;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{{"http_proxy", "h:1"}}, "http://h:1"},
        {{{"http_proxy", "h:1"}, {"HTTP_PROXY", "H:2"}}, "http://H:2"},
        {{{"HTTP_PROXY", "H:2"}, {"https_proxy", "s:3"}}, "http://s:3"},
        {{{"https_proxy", "s:3"}, {"HTTPS_PROXY", "S:4"}}, "http://S:4"},
        {{{"HTTPS_PROXY", "S:4"}, {"all_proxy", "socks5://a:5"}}, "socks5://a:5"},
        {{{"all_proxy", "a:5"}, {"ALL_PROXY", "https://A:6"}, {"http_proxy", "h:1"}}, "https://A:6"},
        // Set but not a valid proxy URL: the next one is tried.
        {{{"ALL_PROXY", ""}, {"all_proxy", "ftp://a:5"}, {"HTTPS_PROXY", "S:4"}}, "http://S:4"},
        {{{"ALL_PROXY", "a b"}, {"http_proxy", "h:99999"}}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(settings_of(c.environment).proxy, c.proxy) << testing::PrintToString(c.environment);
}

TEST(ProxySettings, DirectHostsFromNoProxyElseTheLowerCaseOne) {
    EXPECT_EQ(settings_of({{"NO_PROXY", "a,b"}, {"no_proxy", "c"}}).no_proxy, "a,b");
    EXPECT_EQ(settings_of({{"no_proxy", "c"}}).no_proxy, "c");
    // An empty NO_PROXY is still chosen over a set no_proxy.
    EXPECT_EQ(settings_of({{"NO_PROXY", ""}, {"no_proxy", "c"}}).no_proxy, "");
    EXPECT_EQ(settings_of({}).no_proxy, "");
}

// Valid texts come back with their scheme; "p:0" and "p:65536" fail on the port range, "p/path" on
// its path, "p q:1" on a space in the host.
TEST(ValidProxyUrl, SchemesHostsPortsAndUsers) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"proxy.example:3128", "http://proxy.example:3128"},
        {"proxy.example", "http://proxy.example"},
        {"http://proxy.example:3128/", "http://proxy.example:3128/"},
        {"HTTP://P:1", "http://P:1"},
        {"socks5h://user:secret@p:1080", "socks5h://user:secret@p:1080"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"", std::nullopt},
        {"http://", std::nullopt},
        {"ftp://p:21", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"p:0", std::nullopt},
        {"p:65536", std::nullopt},
        {"p:x", std::nullopt},
        {"p/path", std::nullopt},
        {"p q:1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(valid_proxy_url(text), expected) << text;
}

}  // namespace
}  // namespace lexora
