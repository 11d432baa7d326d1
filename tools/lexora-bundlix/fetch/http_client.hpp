#pragma once
// One HTTP(S) GET with its whole body read into memory, over libcurl: a fresh client per call,
// HTTP/1.1, at most 10 redirects (http and https only), gzip bodies decoded, proxies from the
// environment, server certificates verified against the roots built into the program.

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>

#include "data/read_limited.hpp"

namespace lexora {

struct HttpLimits {
    // One limit over the whole call: name lookup, connecting, TLS, every redirect and the body.
    std::chrono::milliseconds time{std::chrono::seconds(300)};
    // The most body bytes received (before decoding); a gzip body's decoded bytes are held to it too.
    std::size_t body = size_bound;
};

// The body, or the client's text for what went wrong ("http status: 404", "too many redirects",
// "timeout: global", ...).
std::expected<std::string, std::string> http_get(const std::string& url, const HttpLimits& limits = {});

// How a transfer ended, as far as the client's text depends on it.
struct TransferEnd {
    enum class Stop {
        none,          // the library's result alone tells
        error_status,  // a final status from 400 to 599; its body was not read
        body_limit,    // more body bytes than the limit
        redirects,     // one redirect more than allowed
        bad_body,      // a gzip body that does not decode
    };
    int curl_code = 0;         // the library's result code
    Stop stop = Stop::none;    // why the client itself stopped the transfer
    long status = 0;           // the final status, for error_status
    long os_error = 0;         // the system error number the library recorded
    std::size_t limit = 0;     // the body limit, for body_limit
    std::string library_text;  // the library's description of its result
};

// The client's text for a transfer that did not succeed.
std::string client_error_text(const TransferEnd& end);

}  // namespace lexora
