// The only place that speaks to libcurl.
#include "fetch/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "fetch/gzip_decoder.hpp"
#include "fetch/proxy_settings.hpp"
#include "fetch/root_certificates.hpp"
#include "os/memory.hpp"
#include "os/shared_library.hpp"
#include "os/system_error.hpp"
#include "text/ascii.hpp"

namespace lexora {

namespace {

constexpr int max_redirects = 10;
// The most room reserved up front for a body of unknown size.
constexpr std::size_t largest_reservation = size_bound;
// A body that fills at most this share of the room reserved for it is moved into a buffer of its
// own size, so that a small body held on to does not keep the whole reservation.
constexpr std::size_t fitted_share = 8;
constexpr const char* user_agent = "lexora-bundlix";

using Clock = std::chrono::steady_clock;

// libcurl's functions, looked up when the first download starts: a run that never downloads never
// loads libcurl and the many libraries it brings, and starts that much sooner.
struct CurlApi {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_strerror) url_strerror;
    decltype(&::curl_free) free;
};

constexpr const char* curl_library = "libcurl.so.4";

std::expected<CurlApi, std::string> load_curl() {
    auto library = os::SharedLibrary::open(curl_library);
    if (!library) return std::unexpected(std::move(library.error()));
    CurlApi api{};
    std::string missing;
    const auto find = [&]<typename F>(F& function, const char* name) {
        function = reinterpret_cast<F>(library->symbol(name));
        if (!function && missing.empty()) missing = name;
    };
    find(api.global_init, "curl_global_init");
    find(api.easy_init, "curl_easy_init");
    find(api.easy_setopt, "curl_easy_setopt");
    find(api.easy_perform, "curl_easy_perform");
    find(api.easy_getinfo, "curl_easy_getinfo");
    find(api.easy_cleanup, "curl_easy_cleanup");
    find(api.easy_strerror, "curl_easy_strerror");
    find(api.slist_append, "curl_slist_append");
    find(api.slist_free_all, "curl_slist_free_all");
    find(api.url, "curl_url");
    find(api.url_set, "curl_url_set");
    find(api.url_get, "curl_url_get");
    find(api.url_cleanup, "curl_url_cleanup");
    find(api.url_strerror, "curl_url_strerror");
    find(api.free, "curl_free");
    if (!missing.empty()) return std::unexpected(std::string(curl_library) + ": no " + missing);
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return std::unexpected(std::string(curl_library) + ": failed to initialise");
    }
    return api;
}

// Loaded once, on first use.
const std::expected<CurlApi, std::string>& curl() {
    static const std::expected<CurlApi, std::string> api = load_curl();
    return api;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl()->easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl()->slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl()->url_cleanup(url); }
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
            if (is_redirect()) return false;  // followed by the caller; the body is not read
            if (status >= 400 && status <= 599) {
                stop = TransferEnd::Stop::error_status;
                return false;
            }
            if (content_length && *content_length > limit) {
                stop = TransferEnd::Stop::body_limit;
                return false;
            }
            // The body is held once, never copied to grow: with its length known, room for exactly
            // that; without it, or for what a gzip body decodes to, room for as much as the limit
            // allows, which costs address space only until bytes arrive.
            if (content_length && !gzip) {
                os::reserve_bytes(body, static_cast<std::size_t>(*content_length));
            } else {
                os::reserve_bytes(body, std::min(limit, largest_reservation));
            }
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
            // Only past the room reserved up front (a limit above the largest reservation), room
            // grows by doubling, never past the limit.
            if (body.size() + piece.size() > body.capacity()) {
                os::reserve_bytes(body, std::min(limit, std::max({body.capacity() * 2, body.size() + piece.size(),
                                                                  std::size_t{64 * 1024}})));
            }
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

// The settings every request of the call shares. Everything that libcurl would otherwise take from
// its defaults or the environment is set here.
void configure(const CurlApi& api, CURL* h, char* error_buffer, const ProxySettings& proxy, curl_slist* headers,
               curl_slist* proxy_headers, curl_blob* roots) {
    api.easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
    api.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are followed here, one by one
    api.easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    api.easy_setopt(h, CURLOPT_HTTPGET, 1L);

    // Headers: Host, the User-Agent, "Accept: */*" (libcurl's own) and "Accept-Encoding: gzip";
    // bodies are decoded here, so libcurl passes them on as they arrive.
    api.easy_setopt(h, CURLOPT_USERAGENT, user_agent);
    api.easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    api.easy_setopt(h, CURLOPT_PROXYHEADER, proxy_headers);
    api.easy_setopt(h, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
    api.easy_setopt(h, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    api.easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    // Proxies as read from the environment for this call; the empty text means none, and keeps
    // libcurl from reading the environment by rules of its own.
    api.easy_setopt(h, CURLOPT_PROXY, proxy.proxy.c_str());
    api.easy_setopt(h, CURLOPT_NOPROXY, proxy.no_proxy.c_str());

    // TLS 1.2 or 1.3, peer and host verified against the built-in roots only: towards the server and
    // towards an HTTPS proxy alike.
    struct TlsOptions {
        CURLoption versions, verify_peer, verify_host, ca_file, ca_path, ca_blob;
    };
    const long tls_versions = static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3);
    for (const TlsOptions& tls :
         {TlsOptions{CURLOPT_SSLVERSION, CURLOPT_SSL_VERIFYPEER, CURLOPT_SSL_VERIFYHOST, CURLOPT_CAINFO,
                     CURLOPT_CAPATH, CURLOPT_CAINFO_BLOB},
          TlsOptions{CURLOPT_PROXY_SSLVERSION, CURLOPT_PROXY_SSL_VERIFYPEER, CURLOPT_PROXY_SSL_VERIFYHOST,
                     CURLOPT_PROXY_CAINFO, CURLOPT_PROXY_CAPATH, CURLOPT_PROXY_CAINFO_BLOB}}) {
        api.easy_setopt(h, tls.versions, tls_versions);
        api.easy_setopt(h, tls.verify_peer, 1L);
        api.easy_setopt(h, tls.verify_host, 2L);
        api.easy_setopt(h, tls.ca_file, nullptr);
        api.easy_setopt(h, tls.ca_path, nullptr);
        api.easy_setopt(h, tls.ca_blob, roots);
    }

    // Large reads: a body of many megabytes arrives in fewer, larger pieces.
    api.easy_setopt(h, CURLOPT_BUFFERSIZE, static_cast<long>(CURL_MAX_READ_SIZE));
    api.easy_setopt(h, CURLOPT_HEADERFUNCTION, header_callback);
    api.easy_setopt(h, CURLOPT_WRITEFUNCTION, body_callback);
}

// The absolute URL a Location header points to, seen from the URL that answered with it.
std::expected<std::string, std::string> resolve_location(const CurlApi& api, const std::string& base,
                                                        const std::string& location) {
    const Url url(api.url());
    if (!url) return std::unexpected(std::string("out of memory"));
    CURLUcode rc = api.url_set(url.get(), CURLUPART_URL, base.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (rc == CURLUE_OK) rc = api.url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME);
    char* resolved = nullptr;
    if (rc == CURLUE_OK) rc = api.url_get(url.get(), CURLUPART_URL, &resolved, 0);
    if (rc != CURLUE_OK) return std::unexpected(std::string(api.url_strerror(rc)));
    std::string result(resolved);
    api.free(resolved);
    return result;
}

// Whether libcurl would request the URL as written. It reads the text only up to a zero byte, and
// takes one without a scheme of its own ("example.org/x", "example.org:80/x") for an http URL. Its
// parser, told not to guess, refuses the latter; any scheme it parses passes, so that one other than
// http or https meets the usual protocol refusal.
std::expected<bool, std::string> requested_as_written(const CurlApi& api, const std::string& url) {
    if (url.find('\0') != std::string::npos) return false;
    const Url parsed(api.url());
    if (!parsed) return std::unexpected(std::string("out of memory"));
    return api.url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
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
    if (!curl()) return "libcurl error " + std::to_string(end.curl_code);
    return curl()->easy_strerror(static_cast<CURLcode>(end.curl_code));
}

std::expected<std::string, std::string> http_get(const std::string& url, const HttpLimits& limits) {
    const auto deadline = Clock::now() + limits.time;
    if (!curl()) return std::unexpected(curl().error());
    const CurlApi& api = *curl();
    const auto as_written = requested_as_written(api, url);
    if (!as_written) return std::unexpected(as_written.error());
    if (!*as_written) {
        TransferEnd end;
        end.curl_code = CURLE_URL_MALFORMAT;
        return std::unexpected(client_error_text(end));
    }
    const ProxySettings proxy = proxy_settings_from_environment();

    const Easy handle(api.easy_init());
    if (!handle) return std::unexpected(std::string("failed to create the HTTP client"));
    const List headers(api.slist_append(api.slist_append(nullptr, "Accept-Encoding: gzip"), "Proxy-Connection:"));
    const List proxy_headers(api.slist_append(nullptr, "Proxy-Connection:"));
    if (!headers || !proxy_headers) return std::unexpected(std::string("out of memory"));
    const std::string_view pem = built_in_root_certificates();
    curl_blob roots{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_NOCOPY};
    char error_buffer[CURL_ERROR_SIZE];
    configure(api, handle.get(), error_buffer, proxy, headers.get(), proxy_headers.get(), &roots);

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
        api.easy_setopt(h, CURLOPT_URL, current.c_str());
        api.easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        api.easy_setopt(h, CURLOPT_HEADERDATA, &exchange);
        api.easy_setopt(h, CURLOPT_WRITEDATA, &exchange);
        const CURLcode rc = api.easy_perform(h);

        if (exchange.is_redirect() && !exchange.in_body && exchange.stop == TransferEnd::Stop::none &&
            (rc == CURLE_WRITE_ERROR || rc == CURLE_OK)) {
            if (redirects == max_redirects) {
                end.stop = TransferEnd::Stop::redirects;
                return std::unexpected(client_error_text(end));
            }
            auto next = resolve_location(api, current, *exchange.location);
            if (!next) return std::unexpected(std::move(next.error()));
            current = std::move(*next);
            continue;
        }
        if (rc == CURLE_OK && exchange.gzip && !exchange.decoder.complete()) {
            exchange.stop = TransferEnd::Stop::bad_body;
            exchange.bad_body = exchange.decoder.error_text();
        }
        if (rc == CURLE_OK && exchange.stop == TransferEnd::Stop::none) {
            if (exchange.body.size() <= exchange.body.capacity() / fitted_share) exchange.body.shrink_to_fit();
            return std::move(exchange.body);
        }

        end.curl_code = rc;
        end.stop = exchange.stop;
        end.status = exchange.status;
        long os_error = 0;
        api.easy_getinfo(h, CURLINFO_OS_ERRNO, &os_error);
        end.os_error = os_error;
        end.library_text = exchange.stop == TransferEnd::Stop::bad_body ? exchange.bad_body : std::string(error_buffer);
        return std::unexpected(client_error_text(end));
    }
}

}  // namespace lexora
