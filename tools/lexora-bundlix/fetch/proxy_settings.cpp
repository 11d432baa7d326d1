/*
 * Picks a download's proxy from the environment: the variables are tried in a fixed order and the
 * first whose value passes valid_proxy_url wins, while the direct-host list is passed on
 * unchecked. valid_proxy_url checks only the text's shape: a known scheme, then the authority,
 * with any user part and one trailing "/" set aside, split into host and port.
 */
#include "fetch/proxy_settings.hpp"

#include <algorithm>
#include <array>

#include "os/environment.hpp"
#include "text/ascii.hpp"

namespace lexora {

namespace {

// Order decides: upper case before lower case in each pair, ALL before HTTPS before HTTP.
constexpr std::array<std::string_view, 6> proxy_variables = {"ALL_PROXY",   "all_proxy",  "HTTPS_PROXY",
                                                              "https_proxy", "HTTP_PROXY", "http_proxy"};
constexpr std::array<std::string_view, 6> proxy_schemes = {"http",   "https",  "socks4",
                                                            "socks4a", "socks5", "socks5h"};

bool is_valid_port(std::string_view port) {
    // At most five digits keeps stoi in range; 1 to 65535 then rejects "0" and "65536".
    if (port.empty() || port.size() > 5) return false;
    if (!std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; })) return false;
    const int value = std::stoi(std::string(port));
    return value >= 1 && value <= 65535;
}

bool is_valid_host(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        // A bracketed IPv6 host needs something between the brackets; its characters are only
        // loosely checked.
        return host.size() > 2 && host.back() == ']' &&
               std::ranges::all_of(host.substr(1, host.size() - 2),
                                   [](char c) { return text::is_hex_digit(c) || c == ':' || c == '.'; });
    }
    return std::ranges::all_of(host, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
    });
}

}  // namespace

std::optional<std::string> valid_proxy_url(std::string_view text) {
    std::string scheme = "http";
    std::string_view after_scheme = text;
    if (const std::size_t separator = text.find("://"); separator != std::string_view::npos) {
        scheme = text::to_ascii_lower(text.substr(0, separator));
        if (std::ranges::find(proxy_schemes, scheme) == proxy_schemes.end()) return std::nullopt;
        after_scheme = text.substr(separator + 3);
    }
    std::string_view rest = after_scheme;
    if (rest.ends_with('/')) rest.remove_suffix(1);
    // Everything up to the last '@' is a user part and is not checked.
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (rest.find_first_of("/?#") != std::string_view::npos) return std::nullopt;

    std::string_view host = rest;
    const std::size_t colon = rest.rfind(':');
    const std::size_t bracket = rest.rfind(']');
    // A colon counts as a port separator only after any ']': in "[::1]:8080" the port is 8080, in
    // "[::1]" there is none.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        if (!is_valid_port(rest.substr(colon + 1))) return std::nullopt;
        host = rest.substr(0, colon);
    }
    if (!is_valid_host(host)) return std::nullopt;
    return scheme + "://" + std::string(after_scheme);
}

ProxySettings proxy_settings(const EnvironmentLookup& lookup) {
    ProxySettings settings;
    for (const std::string_view name : proxy_variables) {
        const auto value = lookup(std::string(name));
        // A set but invalid value, even an empty one, is skipped like an unset one.
        if (!value) continue;
        if (auto url = valid_proxy_url(*value)) {
            settings.proxy = std::move(*url);
            break;
        }
    }
    // NO_PROXY wins whenever it is set, even to an empty value.
    if (auto hosts = lookup("NO_PROXY")) {
        settings.no_proxy = std::move(*hosts);
    } else if (auto lower = lookup("no_proxy")) {
        settings.no_proxy = std::move(*lower);
    }
    return settings;
}

ProxySettings proxy_settings_from_environment() { return proxy_settings(os::environment_variable); }

}  // namespace lexora
