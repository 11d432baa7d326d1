// `lexora-bundlix build --no-download` as whole processes:
// - of the workspace's real tree (cache filled from the shared upstream files), side by side with the
//   `zstd -19 --single-thread` command compressing the same archives (each from standard input, as
//   the packs are made);
// - of a generated tree of one locale with 48 MiB of files that do not compress (so that the pack is
//   as large as it gets), for its peak memory against what it must hold at once: the files, the
//   archive, the pack and the compressor's state.

#define ZSTD_STATIC_LINKING_ONLY  // for the estimate of the compressor's state
#include <zstd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "fetch/sha256_hex.hpp"
#include "tests/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace lexora;

namespace {

constexpr std::size_t generated_file_size = 8 << 20;
constexpr double memory_goal = 1.15;  // times files + archive + pack, plus the compressor's state

// Writes `size` pseudo-random bytes into the cache under their SHA-256, a piece at a time (this
// process must stay small: a command it starts counts its peak memory); returns the digest.
std::string write_cache_file(const fs::path& cache, std::size_t size, std::mt19937_64& random) {
    const fs::path part = cache / "generated.part";
    std::ofstream out(part, std::ios::binary);
    Sha256 digest;
    std::vector<std::uint64_t> words(1 << 17);
    for (std::size_t done = 0; done < size;) {
        for (auto& word : words) word = random();
        const std::size_t n = std::min(words.size() * sizeof(std::uint64_t), size - done);
        const std::string_view piece(reinterpret_cast<const char*>(words.data()), n);
        digest.update(piece);
        out.write(piece.data(), static_cast<std::streamsize>(n));
        done += n;
    }
    if (!out.flush()) throw std::runtime_error("cannot write " + part.string());
    out.close();
    std::string hex = digest.hex();
    fs::rename(part, cache / hex);
    return hex;
}

// The peak memory of a build of one locale with 48 MiB of files (the bench build of the tool).
void build_memory(const tests::TempDir& dir) {
    const fs::path data = LEXORA_BENCH_DATA;
    const fs::path cache = dir.make_dir("generated-cache");
    const std::string out = dir / "generated-out";
    const std::string base = "https://raw.githubusercontent.com/LibreOffice/dictionaries/"
                             "0123456789abcdef0123456789abcdef01234567/aaa/";
    std::mt19937_64 random(19);
    std::string manifest;
    std::uintmax_t files = 0;
    const std::pair<const char*, const char*> kinds[] = {
        {"spelling-aff", "aaa.aff"}, {"spelling-dic", "aaa.dic"}, {"hyphenation", "hyph_aaa.dic"},
        {"licence", "COPYING"},      {"licence", "COPYING.MPL"},  {"licence", "README"}};
    for (const auto& [kind, file] : kinds) {
        const std::string sha256 = write_cache_file(cache, generated_file_size, random);
        manifest += bench::manifest_entry("aaa", kind, base + file, sha256, generated_file_size);
        files += generated_file_size;
    }
    bench::write_language_data(data, manifest, {"aaa"});
    const bench::CommandRun run =
        bench::run_command({LEXORA_BENCH_TOOL, "build", "--out", out, "--release", "bench", "--version", "bench",
                            "--cache", cache.string(), "--no-download"});
    if (run.exit_status != 0) throw std::runtime_error("build of the generated tree failed");
    fs::remove_all(data);

    const std::string pack = (fs::path(out) / "aaa.tar.zst").string();
    const std::string archive = dir / "generated.tar";
    bench::time_command({"zstd", "-d", "-q", "-c", pack}, archive);
    const double held = static_cast<double>(files + fs::file_size(archive) + fs::file_size(pack));
    const double compressor = static_cast<double>(ZSTD_estimateCStreamSize(19));
    std::printf("build --no-download of one locale with %.1f MiB of files (archive %.1f MiB, pack %.1f MiB)\n"
                "  peak memory %.1f MiB (goal: at most %.2f x files + archive + pack, plus the compressor's state "
                "(%.1f MiB) = %.1f MiB)\n",
                bench::mib(static_cast<double>(files)), bench::mib(static_cast<double>(fs::file_size(archive))),
                bench::mib(static_cast<double>(fs::file_size(pack))), bench::mib(static_cast<double>(run.peak_bytes)),
                memory_goal, bench::mib(compressor), bench::mib(memory_goal * held + compressor));
    fs::remove_all(cache);
    fs::remove(archive);
}

}  // namespace

int main() {
    try {
        const tests::TempDir dir("build-bench");
        // First, while this process is still small.
        build_memory(dir);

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
