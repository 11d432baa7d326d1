// The download cache, measured side by side with standard tools:
// 1. `lexora-bundlix fetch` with every real upstream file already in the cache, against `sha256sum`
//    over the same files (each a whole process);
// 2. the peak memory of `fetch` as a whole process downloading one 64 MiB body from a loopback
//    server into an empty cache: with and without a length sent by the server, and gzip encoded
//    (compressed well, and stored: about as many bytes received as decoded); above the same fetch
//    of an empty body;
// 3. a 64 MiB download from a loopback server into an empty cache, against the `curl` command
//    writing the same body to a file.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "fetch/fetch_entry.hpp"
#include "fetch/http_client.hpp"
#include "fetch/sha256_hex.hpp"
#include "tests/temp_dir.hpp"
#include "tests/test_servers.hpp"

namespace {

using namespace lexora;
namespace fs = std::filesystem;

constexpr std::size_t body_size = 67'108'864;
// Stored gzip is a little longer than what it decodes to, and must stay within the body limit.
constexpr std::size_t stored_size = body_size - 64 * 1024;
// Each 64 MiB body costs at most this many bodies of memory above the baseline.
constexpr double memory_goal = 1.25;

void cache_hits() {
    const tests::TempDir dir("fetch-bench");
    const std::string cache = dir / "cache";
    const auto total = bench::copy_upstream_files(cache);
    if (!total) return;
    std::vector<std::string> sha256sum = {"sha256sum"};
    for (const auto& file : fs::directory_iterator(cache)) sha256sum.push_back(file.path().string());
    std::printf("%zu files, %ju bytes\n", sha256sum.size() - 1, *total);
    bench::compare(
        "cache hits over the real upstream files",
        "lexora-bundlix fetch --cache (all hits)", [&] { return bench::time_command({LEXORA_TOOL, "fetch", "--cache", cache}); },
        "sha256sum over the same files", [&] { return bench::time_command(sha256sum); }, 15, 1.1);
}

// The digest of the first `n` bytes that /bytes/{n} and /gzip/{n} serve, worked out a piece at a
// time: this process must stay small, since a command it starts counts its peak memory.
std::string pattern_digest(std::size_t n) {
    const std::string block = tests::pattern_bytes(251 * 4096);
    Sha256 digest;
    for (std::size_t done = 0; done < n; done += block.size()) {
        digest.update(std::string_view(block).substr(0, std::min(block.size(), n - done)));
    }
    return digest.hex();
}

// The digest of the body a URL serves, downloaded in a child process for the same reason.
std::string served_digest(const std::string& url) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(pipe_fds[0]);
        const auto body = http_get(url);
        const std::string hex = body ? sha256_hex(*body) : std::string();
        const bool written = ::write(pipe_fds[1], hex.data(), hex.size()) == static_cast<ssize_t>(hex.size());
        ::_exit(body && written ? 0 : 1);
    }
    ::close(pipe_fds[1]);
    std::string hex(64, '\0');
    std::size_t got = 0;
    for (ssize_t n; got < hex.size() && (n = ::read(pipe_fds[0], hex.data() + got, hex.size() - got)) > 0;) got += n;
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (got != hex.size() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(url + ": no digest");
    }
    return hex;
}

// The peak memory of `fetch` (the bench build of the tool) downloading one body into an empty cache,
// above the same fetch of an empty body.
void fetch_memory(const tests::TestServers& servers, const tests::TempDir& dir) {
    const fs::path data = LEXORA_BENCH_DATA;
    int round = 0;
    const auto peak_of_fetch = [&](const std::string& route, const std::string& sha256, std::size_t size) {
        const std::string manifest = bench::manifest_entry("aaa", "spelling-dic", servers.http(route), sha256, size);
        bench::write_language_data(data, manifest, {"aaa"});
        const std::string cache = dir / ("memory" + std::to_string(round++));
        const bench::CommandRun run = bench::run_command({LEXORA_BENCH_TOOL, "fetch", "--cache", cache});
        if (run.exit_status != 0) throw std::runtime_error("fetch of " + route + " failed");
        fs::remove_all(cache);
        return run.peak_bytes;
    };
    const std::string body = std::to_string(body_size);
    const std::string stored = "/gzip-stored/" + std::to_string(stored_size);
    const long idle = peak_of_fetch("/bytes/0", sha256_hex(""), 0);
    std::printf("peak memory of `fetch` of an empty body (the baseline): %.1f MiB\n", bench::mib(idle));
    const std::string pattern = pattern_digest(body_size);
    struct Case {
        const char* how;
        std::string route;
        std::string sha256;
        std::size_t size;
    };
    for (const Case& c : {Case{"with its length", "/bytes/" + body, pattern, body_size},
                          Case{"without a length", "/bytes/" + body + "?chunked", pattern, body_size},
                          Case{"gzip", "/gzip/" + body, pattern, body_size},
                          Case{"stored gzip", stored, served_digest(servers.http(stored)), stored_size}}) {
        const long peak = peak_of_fetch(c.route, c.sha256, c.size);
        std::printf("peak memory of `fetch` of one 64 MiB body, %s: %.1f MiB above the baseline (%.2f bodies; goal: "
                    "at most %.2f)\n",
                    c.how, bench::mib(static_cast<double>(peak - idle)), static_cast<double>(peak - idle) / body_size,
                    memory_goal);
    }
    fs::remove_all(data);
}

void download() {
    if (const std::string reason = tests::TestServers::unavailable_reason(); !reason.empty()) {
        std::printf("download: skipped, %s\n", reason.c_str());
        return;
    }
    const tests::TempDir dir("fetch-bench");
    {
        // First, while this process is still small, with servers of their own: the large bodies they
        // make and keep would slow the timed downloads below.
        const tests::TestServers servers;
        fetch_memory(servers, dir);
    }
    const tests::TestServers servers;

    Entry sized;
    sized.url = servers.http("/bytes/" + std::to_string(body_size));
    sized.size = body_size;
    sized.sha256 = pattern_digest(body_size);
    int round = 0;
    bench::compare(
        "a 64 MiB download from a loopback server",
        "fetch_entry into an empty cache (verified, stored)",
        [&] {
            // Each into a cache of its own, removed afterwards, as curl overwrites its one file.
            const std::string cache = dir / ("cache" + std::to_string(round++));
            const bench::Seconds seconds = bench::time_work([&] {
                if (!fetch_entry(sized, cache, true)) throw std::runtime_error("download failed");
            });
            fs::remove_all(cache);
            return seconds;
        },
        "curl -o FILE", [&] { return bench::time_command({"curl", "-s", "-f", "-o", dir / "curl.out", sized.url}); }, 5,
        1.2);
}

}  // namespace

int main() {
    try {
        cache_hits();
        download();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fetch_bench: %s\n", e.what());
        return 1;
    }
}
