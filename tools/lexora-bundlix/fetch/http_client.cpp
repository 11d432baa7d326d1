// The only place that speaks to libcurl.
#include "fetch/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "fetch/gzip_decoder.hpp"
#include "fetch/proxy_settings.hpp"
#include "fetch/root_certificates.hpp"
#include "os/system_error.hpp"
#include "text/ascii.hpp"

namespace lexora {

namespace {

constexpr int max_redirects = 10;
constexpr const char* user_agent = "lexora-bundlix";

using Clock = std::chrono::steady_clock;

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// The value of a "Name: value" line when its name is `name` (letter case ignored).
std::optional<std::string_view> header_value(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') return std::nullopt;
    if (text::to_ascii_lower(line.substr(0, name.size())) != name) return std::nullopt;
    return trim_blanks(line.substr(name.size() + 1));
}

// What one request of the call has seen so far; made anew for every redirect.
struct Exchange {
    std::size_t limit = 0;
    TransferEnd::Stop stop = TransferEnd::Stop::none;
    long status = 0;
    std::optional<std::string> location;
    std::optional<std::uint64_t> content_length;
    bool gzip = false;
    bool in_body = false;
    std::size_t received = 0;  // body bytes as they arrived, before decoding
    std::string body;
    GzipDecoder decoder;
    std::string bad_body;

    bool is_redirect() const { return status >= 300 && status <= 399 && status != 304 && location; }

    // One header line (or the status line, or the blank line that ends the head). False stops the
    // transfer.
    bool on_header(std::string_view line) {
        if (line.starts_with("HTTP/")) {
            // A new response: an interim one (1xx) is followed by the real one.
            const std::size_t space = line.find(' ');
            status = space == std::string_view::npos ? 0 : std::atol(std::string(line.substr(space + 1, 3)).c_str());
            location.reset();
            content_length.reset();
            gzip = false;
            return true;
        }
        if (trim_blanks(line).empty()) {
            if (status >= 100 && status <= 199) return true;
            if (is_redirect()) {
                stop = TransferEnd::Stop::none;  // followed by the caller, the body is not read
                return false;
            }
            if (status >= 400 && status <= 599) {
                stop = TransferEnd::Stop::error_status;
                return false;
            }
            if (content_length && *content_length > limit) {
                stop = TransferEnd::Stop::body_limit;
                return false;
            }
            // The body is held once: with its length known, room for all of it is made up front.
            if (content_length && !gzip) body.reserve(static_cast<std::size_t>(*content_length));
            in_body = true;
            return true;
        }
        if (auto value = header_value(line, "location")) {
            if (!location) location = std::string(*value);
        } else if (auto value = header_value(line, "content-length")) {
            if (!value->empty() && std::ranges::all_of(*value, [](char c) { return c >= '0' && c <= '9'; }) &&
                value->size() < 20) {
                content_length = std::stoull(std::string(*value));
            }
        } else if (auto value = header_value(line, "content-encoding")) {
            gzip = text::to_ascii_lower(*value) == "gzip";
        }
        return true;
    }

    // A piece of the body as it arrived. False stops the transfer.
    bool on_body(std::string_view piece) {
        received += piece.size();
        if (received > limit) {
            stop = TransferEnd::Stop::body_limit;
            return false;
        }
        if (!gzip) {
            body.append(piece);
            return true;
        }
        switch (decoder.feed(piece, body, limit)) {
            case GzipDecoder::Status::ok: return true;
            case GzipDecoder::Status::over_limit: stop = TransferEnd::Stop::body_limit; return false;
            case GzipDecoder::Status::invalid:
                stop = TransferEnd::Stop::bad_body;
                bad_body = decoder.error_text();
                return false;
        }
        return false;
    }
};

std::size_t header_callback(char* data, std::size_t size, std::size_t count, void* user) {
    const std::size_t n = size * count;
    return static_cast<Exchange*>(user)->on_header({data, n}) ? n : 0;
}

std::size_t body_callback(char* data, std::size_t size, std::size_t count, void* user) {
    const std::size_t n = size * count;
    return static_cast<Exchange*>(user)->on_body({data, n}) ? n : 0;
}

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The settings every request of the call shares. Everything that libcurl would otherwise take from
// its defaults or the environment is set here.
void configure(CURL* h, char* error_buffer, const ProxySettings& proxy, curl_slist* headers,
               curl_slist* proxy_headers, curl_blob* roots) {
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are followed here, one by one
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);

    // Headers: Host, the User-Agent, "Accept: */*" (libcurl's own) and "Accept-Encoding: gzip";
    // bodies are decoded here, so libcurl passes them on as they arrive.
    curl_easy_setopt(h, CURLOPT_USERAGENT, user_agent);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_PROXYHEADER, proxy_headers);
    curl_easy_setopt(h, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
    curl_easy_setopt(h, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    // Proxies as read from the environment for this call; the empty text means none, and keeps
    // libcurl from reading the environment by rules of its own.
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.proxy.c_str());
    curl_easy_setopt(h, CURLOPT_NOPROXY, proxy.no_proxy.c_str());

    // TLS 1.2 or 1.3, peer and host verified against the built-in roots only.
    const long tls_versions = static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, tls_versions);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, roots);
    curl_easy_setopt(h, CURLOPT_PROXY_SSLVERSION, tls_versions);
    curl_easy_setopt(h, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_PROXY_CAINFO, nullptr);
    curl_easy_setopt(h, CURLOPT_PROXY_CAPATH, nullptr);
    curl_easy_setopt(h, CURLOPT_PROXY_CAINFO_BLOB, roots);

    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, header_callback);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, body_callback);
}

// The absolute URL a Location header points to, seen from the URL that answered with it.
std::expected<std::string, std::string> resolve_location(const std::string& base, const std::string& location) {
    const Url url(curl_url());
    if (!url) return std::unexpected(std::string("out of memory"));
    CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, base.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (rc == CURLUE_OK) rc = curl_url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME);
    char* resolved = nullptr;
    if (rc == CURLUE_OK) rc = curl_url_get(url.get(), CURLUPART_URL, &resolved, 0);
    if (rc != CURLUE_OK) return std::unexpected(std::string(curl_url_strerror(rc)));
    std::string result(resolved);
    curl_free(resolved);
    return result;
}

}  // namespace

std::string client_error_text(const TransferEnd& end) {
    switch (end.stop) {
        case TransferEnd::Stop::error_status: return "http status: " + std::to_string(end.status);
        case TransferEnd::Stop::body_limit:
            return "the response body is larger than request limit: " + std::to_string(end.limit);
        case TransferEnd::Stop::redirects: return "too many redirects";
        case TransferEnd::Stop::bad_body: return end.library_text;
        case TransferEnd::Stop::none: break;
    }
    switch (end.curl_code) {
        case CURLE_OPERATION_TIMEDOUT: return "timeout: global";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            // A lookup that failed in the system is its error; one that found nothing is no host.
            if (end.os_error > 0) return "io: " + os::os_error_text(static_cast<int>(end.os_error));
            return "host not found";
        case CURLE_COULDNT_CONNECT:
            if (end.os_error > 0) return "io: " + os::os_error_text(static_cast<int>(end.os_error));
            break;
        default: break;
    }
    if (!end.library_text.empty()) return end.library_text;
    return curl_easy_strerror(static_cast<CURLcode>(end.curl_code));
}

std::expected<std::string, std::string> http_get(const std::string& url, const HttpLimits& limits) {
    global_init();
    const auto deadline = Clock::now() + limits.time;
    const ProxySettings proxy = proxy_settings_from_environment();

    const Easy handle(curl_easy_init());
    if (!handle) return std::unexpected(std::string("failed to create the HTTP client"));
    const List headers(curl_slist_append(curl_slist_append(nullptr, "Accept-Encoding: gzip"), "Proxy-Connection:"));
    const List proxy_headers(curl_slist_append(nullptr, "Proxy-Connection:"));
    if (!headers || !proxy_headers) return std::unexpected(std::string("out of memory"));
    const std::string_view pem = built_in_root_certificates();
    curl_blob roots{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_NOCOPY};
    char error_buffer[CURL_ERROR_SIZE];
    configure(handle.get(), error_buffer, proxy, headers.get(), proxy_headers.get(), &roots);

    std::string current = url;
    for (int redirects = 0;; ++redirects) {
        TransferEnd end;
        end.limit = limits.body;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            end.curl_code = CURLE_OPERATION_TIMEDOUT;
            return std::unexpected(client_error_text(end));
        }
        Exchange exchange;
        exchange.limit = limits.body;
        error_buffer[0] = '\0';
        CURL* h = handle.get();
        curl_easy_setopt(h, CURLOPT_URL, current.c_str());
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange);
        const CURLcode rc = curl_easy_perform(h);

        if (exchange.is_redirect() && !exchange.in_body && exchange.stop == TransferEnd::Stop::none &&
            (rc == CURLE_WRITE_ERROR || rc == CURLE_OK)) {
            if (redirects == max_redirects) {
                end.stop = TransferEnd::Stop::redirects;
                return std::unexpected(client_error_text(end));
            }
            auto next = resolve_location(current, *exchange.location);
            if (!next) return std::unexpected(std::move(next.error()));
            current = std::move(*next);
            continue;
        }
        if (rc == CURLE_OK && exchange.gzip && !exchange.decoder.complete()) {
            exchange.stop = TransferEnd::Stop::bad_body;
            exchange.bad_body = exchange.decoder.error_text();
        }
        if (rc == CURLE_OK && exchange.stop == TransferEnd::Stop::none) return std::move(exchange.body);

        end.curl_code = rc;
        end.stop = exchange.stop;
        end.status = exchange.status;
        long os_error = 0;
        curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &os_error);
        end.os_error = os_error;
        end.library_text = exchange.stop == TransferEnd::Stop::bad_body ? exchange.bad_body : std::string(error_buffer);
        return std::unexpected(client_error_text(end));
    }
}

}  // namespace lexora
