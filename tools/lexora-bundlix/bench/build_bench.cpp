// `lexora-bundlix build --no-download` of the workspace's real tree (cache filled from the shared
// upstream files), side by side with the `zstd -19 --single-thread` command compressing the same
// archives (each from standard input, as the packs are made). Each side is whole processes.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "tests/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace lexora;

int main() {
    try {
        const tests::TempDir dir("build-bench");
        const std::string cache = dir / "cache";
        if (!bench::copy_upstream_files(cache)) return 0;
        const std::string out = dir / "out";
        const std::vector<std::string> build = {LEXORA_TOOL, "build",   "--out",   out,  "--release",
                                                "bench",     "--version", "bench", "--cache", cache, "--no-download"};
        bench::time_command(build);

        // The archives inside the packs, as the compressor's input.
        std::vector<std::string> archives;
        std::uintmax_t archive_bytes = 0;
        for (const auto& pack : fs::directory_iterator(out)) {
            if (pack.path().extension() != ".zst") continue;
            const std::string archive = dir / (pack.path().stem().string());
            bench::time_command({"zstd", "-d", "-q", "-c", pack.path().string()}, archive);
            archive_bytes += fs::file_size(archive);
            archives.push_back(archive);
        }
        std::printf("%zu packs from %ju bytes of archives\n", archives.size(), archive_bytes);

        bench::compare(
            "build --no-download of the real tree",
            "lexora-bundlix build --no-download", [&] { return bench::time_command(build); },
            "zstd -19 --single-thread < each archive",
            [&] {
                bench::Seconds total = 0;
                for (const std::string& archive : archives) {
                    total += bench::time_command({"zstd", "-19", "--single-thread", "--no-check", "-q", "-c"},
                                                 "/dev/null", archive);
                }
                return total;
            },
            5, 1.10);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "build_bench: %s\n", e.what());
        return 1;
    }
}
