// write_pack of the largest real locale, side by side with the `zstd -19 --single-thread` command
// compressing the same archive (from standard input, as the pack is made: no size known in
// advance), and the peak memory of write_pack against what it must hold at once: the locale's
// files, the archive, the pack and the compressor's own state.

#define ZSTD_STATIC_LINKING_ONLY  // for the estimate of the compressor's state
#include <zstd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "data/load_language_data.hpp"
#include "data/read_limited.hpp"
#include "os/file_system.hpp"
#include "publish/write_pack.hpp"
#include "rules/locale_view.hpp"
#include "rules/rule_memo.hpp"
#include "tests/temp_dir.hpp"

namespace {

using namespace lexora;
namespace fs = std::filesystem;

// These entries point into the loaded manifest's vector, so they are valid only while `data`
// lives. bytes sums the sizes the manifest declares, not the sizes read from disk.
struct Locale {
    std::string name;
    std::vector<const Entry*> entries;
    std::uint64_t bytes = 0;
};

// Reads each entry's content from the files directory, named by its sha256, in entry order. The
// first failed read throws, which main turns into exit status 1.
std::vector<FetchedFile> read_files(const Locale& locale, const fs::path& files) {
    std::vector<FetchedFile> fetched;
    for (const Entry* entry : locale.entries) {
        auto content = read_limited((files / entry->sha256).string());
        if (!content) throw std::runtime_error(content.error());
        fetched.push_back({*entry, std::move(*content)});
    }
    return fetched;
}

}  // namespace

int main() {
    try {
        const fs::path files = fs::path(LEXORA_SHARED_DIR) / "upstream" / "files";
        if (!fs::is_directory(files)) {
            std::printf("skipped: %s is absent\n", files.c_str());
            return 0;
        }
        const auto data = load_language_data(std::string(LEXORA_PACKAGE_DIR) + "/../..");
        if (!data) throw std::runtime_error(data.error());
        const std::vector<Entry>& entries = data->manifest.file;

        // A std::map visits the locales in name order. Because the comparison below is a strict >,
        // the first name wins a tie on bytes.
        std::map<std::string, Locale> locales;
        for (const Entry& entry : entries) {
            Locale& locale = locales[entry.locale];
            locale.name = entry.locale;
            locale.entries.push_back(&entry);
            locale.bytes += entry.size;
        }
        const Locale* largest = nullptr;
        for (const auto& [name, locale] : locales) {
            if (!largest || locale.bytes > largest->bytes) largest = &locale;
        }
        const std::vector<FetchedFile> fetched = read_files(*largest, files);
        RuleMemo memo;
        const LocaleView view = make_locale_view(largest->name, largest->entries, memo);
        // One pack is written before any timing. Its bytes are stored and decompressed below to
        // give the archive that the zstd command compresses, so both sides work on the same tar.
        const auto pack = write_pack(view, fetched, data->licences, "bench");
        if (!pack) throw std::runtime_error(pack.error());

        const tests::TempDir dir("pack-bench");
        const std::string pack_path = dir / "pack.tar.zst";
        const std::string archive_path = dir / "archive.tar";
        if (!os::write_file(pack_path, pack->bytes)) throw std::runtime_error("cannot write the pack");
        // The archive is recovered from the pack by decompressing it into archive_path; its size
        // then feeds the report and the memory budget.
        bench::time_command({"zstd", "-d", "-q", "-c", pack_path}, archive_path);
        const auto archive_size = fs::file_size(archive_path);
        std::printf("locale %s: %zu files, %ju bytes; archive %ju bytes; pack %zu bytes\n", largest->name.c_str(),
                    fetched.size(), static_cast<std::uintmax_t>(largest->bytes),
                    static_cast<std::uintmax_t>(archive_size), pack->bytes.size());

        bench::compare(
            "one pack of the largest real locale",
            "write_pack (archive and compression)",
            [&] {
                return bench::time_work([&] {
                    // A failed write ends the process at once with status 1, without unwinding to
                    // the catch below.
                    if (!write_pack(view, fetched, data->licences, "bench")) std::_Exit(1);
                });
            },
            "zstd -19 --single-thread < archive",
            [&] {
                // zstd reads the archive from standard input and writes to /dev/null, so it gets
                // no size in advance, as write_pack does. --no-check leaves out the content
                // checksum.
                return bench::time_command({"zstd", "-19", "--single-thread", "--no-check", "-q", "-c"}, "/dev/null",
                                           archive_path);
            },
            5, 1.05);

        // Peak memory of an empty lambda, subtracted below so that the reported figure is only
        // what the work adds.
        const double baseline = bench::peak_memory_of([] {});
        const double peak = bench::peak_memory_of([&] {
            // The files are read again inside the measured lambda so that their memory counts in
            // the peak, as the budget counts largest->bytes.
            const std::vector<FetchedFile> again = read_files(*largest, files);
            if (!write_pack(view, again, data->licences, "bench")) std::_Exit(1);
        });
        // ZSTD_estimateCStreamSize needs ZSTD_STATIC_LINKING_ONLY; it estimates the streaming
        // state of a level-19 compressor.
        const double compressor = static_cast<double>(ZSTD_estimateCStreamSize(19));
        // For example, 40 MiB of files, a 41 MiB archive, a 10 MiB pack and 100 MiB of compressor
        // state give a budget of 191 MiB.
        const double budget = static_cast<double>(largest->bytes + archive_size + pack->bytes.size()) + compressor;
        std::printf("peak memory of write_pack: %.1f MiB above a %.1f MiB baseline; files + archive + pack + "
                    "compressor state (%.1f MiB) = %.1f MiB\n",
                    bench::mib(peak - baseline), bench::mib(baseline), bench::mib(compressor), bench::mib(budget));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pack_bench: %s\n", e.what());
        return 1;
    }
}
