#pragma once
// Which proxy a download goes through, read from the usual environment variables at every call.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lexora {

struct ProxySettings {
    std::string proxy;     // the proxy URL with its scheme; empty: connect directly
    std::string no_proxy;  // comma-separated hosts reached directly; empty: none
};

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The proxy is the first of ALL_PROXY, all_proxy, HTTPS_PROXY, https_proxy, HTTP_PROXY, http_proxy
// that is set and holds a valid proxy URL, whatever the scheme of the URL to fetch; the hosts reached
// directly are NO_PROXY, else no_proxy.
ProxySettings proxy_settings(const EnvironmentLookup& lookup);

// The same from the process's environment.
ProxySettings proxy_settings_from_environment();

// A proxy URL: an optional scheme (http, https, socks4, socks4a, socks5, socks5h; http when absent),
// an optional user part before "@", a host and an optional port, nothing after but a "/". Gives the
// URL with its scheme, or nothing when the text is not such a URL.
std::optional<std::string> valid_proxy_url(std::string_view text);

}  // namespace lexora
