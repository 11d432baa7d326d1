// The download cache, measured side by side with standard tools:
// 1. `lexora-bundlix fetch` with every real upstream file already in the cache, against `sha256sum`
//    over the same files (each a whole process);
// 2. a 64 MiB download from a loopback server into an empty cache, against the `curl` command
//    writing the same body to a file;
// 3. the peak memory of that download, with and without a length sent by the server.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "fetch/fetch_entry.hpp"
#include "fetch/sha256_hex.hpp"
#include "tests/temp_dir.hpp"
#include "tests/test_servers.hpp"

namespace {

using namespace lexora;
namespace fs = std::filesystem;

constexpr std::size_t body_size = 67'108'864;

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

Entry body_entry(const tests::TestServers& servers, const std::string& query) {
    Entry entry;
    entry.url = servers.http("/bytes/" + std::to_string(body_size) + query);
    entry.size = body_size;
    entry.sha256 = sha256_hex(tests::pattern_bytes(body_size));
    return entry;
}

void download() {
    if (const std::string reason = tests::TestServers::unavailable_reason(); !reason.empty()) {
        std::printf("download: skipped, %s\n", reason.c_str());
        return;
    }
    const tests::TestServers servers;
    const tests::TempDir dir("fetch-bench");
    const Entry sized = body_entry(servers, "");
    int round = 0;
    bench::compare(
        "a 64 MiB download from a loopback server",
        "fetch_entry into an empty cache (verified, stored)",
        [&] {
            const std::string cache = dir / ("cache" + std::to_string(round++));
            return bench::time_work([&] {
                if (!fetch_entry(sized, cache, true)) throw std::runtime_error("download failed");
            });
        },
        "curl -o FILE", [&] { return bench::time_command({"curl", "-s", "-f", "-o", dir / "curl.out", sized.url}); }, 5,
        1.2);

    const Entry chunked = body_entry(servers, "?chunked");
    const long baseline = bench::peak_memory_of([] {});
    std::printf("peak memory of a process that does nothing more (the baseline): %.1f MiB\n", bench::mib(baseline));
    for (const auto& [entry, how] : {std::pair{&sized, "with its length"}, std::pair{&chunked, "without a length"}}) {
        const std::string cache = dir / ("memory" + std::to_string(round++));
        const long peak = bench::peak_memory_of([&] {
            if (!fetch_entry(*entry, cache, true)) std::_Exit(1);
        });
        std::printf("peak memory of one 64 MiB fetch, %s: %.1f MiB above the baseline (%.2f bodies)\n", how,
                    bench::mib(peak - baseline), static_cast<double>(peak - baseline) / body_size);
    }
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
