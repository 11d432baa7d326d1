// The HTTP client against loopback servers, and its texts for every way a transfer can fail.
#include "fetch/http_client.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/server_test.hpp"

namespace lexora {
namespace {

using namespace std::chrono_literals;
using tests::pattern_bytes;
using tests::TestServers;

// Builds a TransferEnd for each situation and checks the text client_error_text gives. The rows
// show the precedence: the client's own stop decides before the library code (the redirects row
// ends with CURLE_OK and still reads "too many redirects"), and a recorded system error number
// decides before a host lookup failure.
TEST(ClientErrorText, EachSituationHasItsText) {
    using Stop = TransferEnd::Stop;
    struct Case {
        int curl_code;
        Stop stop;
        long status;
        long os_error;
        const char* library_text;
        const char* text;
    };
    // A timeout reads "timeout: global" whatever the library's text says; a bad gzip body passes
    // the library's text through; a connect failure with no system error falls back to the
    // library's text; an empty library text gives the code's general wording.
    const Case cases[] = {
        {CURLE_WRITE_ERROR, Stop::error_status, 404, 0, "", "http status: 404"},
        {CURLE_WRITE_ERROR, Stop::error_status, 599, 0, "", "http status: 599"},
        {CURLE_WRITE_ERROR, Stop::body_limit, 200, 0, "", "the response body is larger than request limit: 67108864"},
        {CURLE_OK, Stop::redirects, 302, 0, "", "too many redirects"},
        {CURLE_WRITE_ERROR, Stop::bad_body, 200, 0, "gzip: incorrect header check", "gzip: incorrect header check"},
        {CURLE_OPERATION_TIMEDOUT, Stop::none, 0, 0, "Operation timed out after 300000 milliseconds", "timeout: global"},
        {CURLE_COULDNT_RESOLVE_HOST, Stop::none, 0, 0, "Could not resolve host: x", "host not found"},
        {CURLE_COULDNT_RESOLVE_HOST, Stop::none, 0, 111, "Could not resolve host: x",
         "io: Connection refused (os error 111)"},
        {CURLE_COULDNT_RESOLVE_PROXY, Stop::none, 0, 0, "Could not resolve proxy: p", "host not found"},
        {CURLE_COULDNT_CONNECT, Stop::none, 0, 111, "Failed to connect", "io: Connection refused (os error 111)"},
        {CURLE_COULDNT_CONNECT, Stop::none, 0, 101, "Failed to connect", "io: Network is unreachable (os error 101)"},
        {CURLE_COULDNT_CONNECT, Stop::none, 0, 0, "Failed to connect", "Failed to connect"},
        {CURLE_PEER_FAILED_VERIFICATION, Stop::none, 0, 0, "SSL certificate problem: self-signed certificate",
         "SSL certificate problem: self-signed certificate"},
        {CURLE_UNSUPPORTED_PROTOCOL, Stop::none, 0, 0, "", "Unsupported protocol"},
        {CURLE_URL_MALFORMAT, Stop::none, 0, 0, "", "URL using bad/illegal format or missing URL"},
    };
    for (const Case& c : cases) {
        TransferEnd end;
        end.curl_code = c.curl_code;
        end.stop = c.stop;
        end.status = c.status;
        end.os_error = c.os_error;
        // Only the body_limit row reads the limit, so one value serves every row.
        end.limit = 67'108'864;
        end.library_text = c.library_text;
        EXPECT_EQ(client_error_text(end), c.text);
    }
}

using HttpClient = tests::ServerTest;

// Bodies with a length, chunked and empty, over both servers; an empty body is a success holding
// "", not a failure.
TEST_F(HttpClient, ReadsBodiesOverHttpAndHttps) {
    EXPECT_EQ(http_get(servers().http("/bytes/1000")), pattern_bytes(1000));
    EXPECT_EQ(http_get(servers().https("/bytes/1000")), pattern_bytes(1000));
    EXPECT_EQ(http_get(servers().http("/bytes/100000?chunked")), pattern_bytes(100000));
    EXPECT_EQ(http_get(servers().http("/bytes/0")), "");
}

// Exactly one request reaches the origin, with these four header names in this order and nothing
// added.
TEST_F(HttpClient, SendsOnlyItsOwnHeaders) {
    ASSERT_TRUE(http_get(servers().http("/bytes/1")).has_value());
    const auto log = servers().origin_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"], "GET");
    EXPECT_EQ(log[0]["target"], "/bytes/1");
    EXPECT_EQ(log[0]["version"], "HTTP/1.1");
    std::vector<std::string> names;
    for (const auto& header : log[0]["headers"]) names.push_back(header[0].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"Host", "User-Agent", "Accept", "Accept-Encoding"}));
    EXPECT_EQ(log[0]["headers"][2][1], "*/*");
    EXPECT_EQ(log[0]["headers"][3][1], "gzip");
    EXPECT_EQ(log[0]["headers"][1][1], "lexora-bundlix");
}

// Each status from 400 to 599 ends the call with its number in the text; 203 lies outside that
// range, so the server's body comes back as a success.
TEST_F(HttpClient, ErrorStatusesAreFailuresWhoseBodyIsNotRead) {
    for (const int status : {400, 404, 500, 599}) {
        EXPECT_EQ(http_get(servers().http("/status/" + std::to_string(status))),
                  std::unexpected("http status: " + std::to_string(status)));
    }
    // Any other final status is a body like any other.
    EXPECT_EQ(http_get(servers().http("/status/203")), "status 203\n");
}

TEST_F(HttpClient, FollowsTenRedirectsButNotEleven) {
    EXPECT_EQ(http_get(servers().http("/redirect/10/bytes/5")), pattern_bytes(5));
    EXPECT_EQ(http_get(servers().http("/redirect/11/bytes/5")), std::unexpected(std::string("too many redirects")));
    // The first call makes 10 redirect requests plus the final one, 11 in all; the second gets 11
    // redirect responses and follows none past the tenth, 11 more: 22 entries.
    EXPECT_EQ(servers().origin_log().size(), 11u + 11u) << "the 11th redirect response ends the call";

    for (const int status : {301, 302, 303, 307, 308}) {
        EXPECT_EQ(http_get(servers().http("/to?status=" + std::to_string(status) + "&location=/bytes/3")),
                  pattern_bytes(3))
            << status;
    }
    // Not Modified is final, whatever its Location says; so is a redirect status without one.
    EXPECT_EQ(http_get(servers().http("/to?status=304&location=/bytes/3")), "");
    // With no Location the 302 response is final, and its own body is the result.
    EXPECT_EQ(http_get(servers().http("/to?status=302")), "status 302\n");
    // Across servers: from plain HTTP to HTTPS.
    const std::string to_https = servers().https("/bytes/4");
    // The Location is an absolute URL on the other server, so the call switches scheme and port
    // midway.
    EXPECT_EQ(http_get(servers().http("/to?status=302&location=" + to_https)), pattern_bytes(4));
}

// The same refusal comes for a URL given directly and for a Location, so a redirect cannot carry
// the call to another scheme.
TEST_F(HttpClient, OnlyHttpAndHttpsAreSpokenAlsoAfterARedirect) {
    const std::string refused = "Protocol \"file\" not supported or disabled in libcurl";
    EXPECT_EQ(http_get("file:///etc/passwd"), std::unexpected(refused));
    EXPECT_EQ(http_get(servers().http("/to?status=302&location=file:///etc/passwd")), std::unexpected(refused));
    EXPECT_EQ(http_get(servers().http("/to?status=301&location=ftp://127.0.0.1/x")),
              std::unexpected(std::string("Protocol \"ftp\" not supported or disabled in libcurl")));
    EXPECT_EQ(http_get("gopher://127.0.0.1/x"),
              std::unexpected(std::string("Protocol \"gopher\" not supported or disabled in libcurl")));
}

// A URL containing a zero byte anywhere, even first, or lacking a scheme, is refused as malformed.
TEST_F(HttpClient, AUrlIsRequestedAsWrittenOrRefusedBeforeAnyRequest) {
    const std::string malformed = "URL using bad/illegal format or missing URL";
    const std::string host = "127.0.0.1:" + std::to_string(servers().http_port());
    const std::string cases[] = {
        // libcurl reads a URL only up to a zero byte.
        servers().http("/bytes/1") + std::string(1, '\0') + "anything",
        std::string(1, '\0') + servers().http("/bytes/1"),
        // Without a scheme, libcurl would take these for http URLs.
        host + "/bytes/1",
        "localhost:" + std::to_string(servers().http_port()) + "/bytes/1",
        "user:secret@" + host + "/bytes/1",
        "",
    };
    for (const std::string& url : cases) EXPECT_EQ(http_get(url), std::unexpected(malformed)) << url;
    EXPECT_TRUE(servers().origin_log().empty()) << "no request is sent";
}

// The decoded bytes come back, and an encoded empty body decodes to "".
TEST_F(HttpClient, DecodesGzipBodies) {
    EXPECT_EQ(http_get(servers().http("/gzip/100000")), pattern_bytes(100000));
    EXPECT_EQ(http_get(servers().https("/gzip/0")), "");
}

// The default limit is 67108864 bytes, as the expected text shows; a body of exactly that size
// passes whether sized by Content-Length, chunked or gzip, and one byte more fails either way.
TEST_F(HttpClient, TheBodyLimitCountsBytesAsReceived) {
    constexpr std::size_t limit = 67'108'864;
    // Exactly the limit: with a length, without one, and decoded from gzip.
    for (const std::string route : {"/bytes/67108864", "/bytes/67108864?chunked", "/gzip/67108864"}) {
        const auto exact = http_get(servers().http(route));
        ASSERT_TRUE(exact.has_value()) << route << ": " << exact.error();
        EXPECT_EQ(*exact, pattern_bytes(limit)) << route;
    }
    const std::string too_large = "the response body is larger than request limit: 67108864";
    EXPECT_EQ(http_get(servers().http("/bytes/" + std::to_string(limit + 1))), std::unexpected(too_large));
    EXPECT_EQ(http_get(servers().http("/bytes/" + std::to_string(limit + 1) + "?chunked")),
              std::unexpected(too_large));

    // With a smaller limit: what counts is the gzip body as it arrives, and its decoded bytes are
    // held to the limit too.
    const HttpLimits small{300s, 100'000};
    const std::string small_text = "the response body is larger than request limit: 100000";
    // These 100000 bytes arrive compressed within the limit and decode to exactly 100000, so both
    // counts pass.
    EXPECT_EQ(http_get(servers().http("/gzip/100000"), small), pattern_bytes(100000));
    // Stored gzip adds framing around the uncompressed bytes, so more than 100000 bytes arrive and
    // the received count alone fails the call.
    EXPECT_EQ(http_get(servers().http("/gzip-stored/100000"), small), std::unexpected(small_text))
        << "stored gzip is a little longer than what it decodes to";
    // Whatever size arrives, this body decodes to 100001 bytes, one past the limit.
    EXPECT_EQ(http_get(servers().http("/gzip/100001"), small), std::unexpected(small_text));
}

// One 1500 ms limit for the whole call: a server that never answers, a body that trickles in and a
// redirect chain into such a body all end as "timeout: global".
TEST_F(HttpClient, OneTimeLimitOverTheWholeCall) {
    const HttpLimits quick{1500ms, 67'108'864};
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(http_get(servers().http("/hang"), quick), std::unexpected(std::string("timeout: global")));
    // Every read makes progress, but the whole body takes longer than the limit.
    EXPECT_EQ(http_get(servers().http("/slow/10?delay=0.25"), quick), std::unexpected(std::string("timeout: global")));
    // The limit keeps running across redirects.
    EXPECT_EQ(http_get(servers().http("/redirect/2/slow/10?delay=0.25"), quick),
              std::unexpected(std::string("timeout: global")));
    // Three timed-out calls in under 10 s: each stops near 1.5 s, not after a fresh limit per read
    // or per redirect.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(http_get(servers().http("/slow/3?delay=0.1"), quick), pattern_bytes(3));
}

// Nothing is expected to listen on loopback port 1; the refused connect's system error number
// reaches the text.
TEST_F(HttpClient, ConnectionAndCertificateFailures) {
    EXPECT_EQ(http_get("http://127.0.0.1:1/x"), std::unexpected(std::string("io: Connection refused (os error 111)")));
    // The handshake fails on this server's certificate, so no HTTP request is ever logged.
    const auto untrusted = http_get(servers().untrusted("/bytes/1"));
    ASSERT_FALSE(untrusted.has_value());
    EXPECT_TRUE(untrusted.error().starts_with("SSL certificate problem")) << untrusted.error();
    EXPECT_TRUE(servers().origin_log().empty()) << "no request reaches a server that is not trusted";
    // The certificate names 127.0.0.1 and localhost, nothing else.
    const std::string port = std::to_string(servers().https_port());
    EXPECT_EQ(http_get("https://localhost:" + port + "/bytes/1"), pattern_bytes(1));
    const auto other_name = http_get(servers().other_name("/bytes/1"));
    ASSERT_FALSE(other_name.has_value());
    // Here the chain is not what fails; the certificate's names do not include the host asked for.
    EXPECT_TRUE(other_name.error().starts_with("SSL: no alternative certificate subject name matches")) << other_name.error();
}

// Each http_get reads the environment anew, and the variables set here stay set, so each step
// below builds on the ones before.
TEST_F(HttpClient, ProxiesFromTheEnvironmentAtEveryCall) {
    // Plain HTTP through the proxy: an absolute-form request.
    setenv("http_proxy", servers().proxy().c_str(), 1);
    EXPECT_EQ(http_get(servers().http("/bytes/7")), pattern_bytes(7));
    // HTTPS through the proxy: a tunnel.
    EXPECT_EQ(http_get(servers().https("/bytes/8")), pattern_bytes(8));
    auto log = servers().proxy_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["method"], "GET");
    // Through a proxy, plain HTTP asks for the absolute URL, not just the path.
    EXPECT_EQ(log[0]["target"], servers().http("/bytes/7"));
    std::vector<std::string> names;
    for (const auto& header : log[0]["headers"]) names.push_back(header[0].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"Host", "User-Agent", "Accept", "Accept-Encoding"}));
    EXPECT_EQ(log[1]["method"], "CONNECT");
    EXPECT_EQ(log[1]["target"], servers().https("").substr(8));

    // An earlier variable wins when it holds a valid proxy URL, and is passed over when it does not.
    setenv("ALL_PROXY", "http://127.0.0.1:1", 1);
    // ALL_PROXY comes before http_proxy and is valid, so it is used even though the connect is
    // refused.
    EXPECT_EQ(http_get(servers().http("/bytes/1")), std::unexpected(std::string("io: Connection refused (os error 111)")));
    setenv("ALL_PROXY", "not a proxy", 1);
    // An invalid ALL_PROXY is skipped and http_proxy is used again: the third proxied request.
    EXPECT_EQ(http_get(servers().http("/bytes/1")), pattern_bytes(1));
    EXPECT_EQ(servers().proxy_log().size(), 3u);

    // Hosts in NO_PROXY (else no_proxy) are reached directly.
    setenv("no_proxy", "127.0.0.1", 1);
    EXPECT_EQ(http_get(servers().http("/bytes/2")), pattern_bytes(2));
    EXPECT_EQ(servers().proxy_log().size(), 3u);
    setenv("NO_PROXY", "elsewhere.example", 1);
    EXPECT_EQ(http_get(servers().http("/bytes/2")), pattern_bytes(2));
    EXPECT_EQ(servers().proxy_log().size(), 4u);
}

}  // namespace
}  // namespace lexora
