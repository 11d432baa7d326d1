// `lexora-bundlix check` as a whole process (load and every rule) on generated trees written to disk:
// - a sound tree of 20,000 entries in 2,000 locales, side by side with the bare parse of the same
//   manifest by toml++, a widely used C++ TOML library (when it is installed: bench/run.sh installs it),
//   timed around its parse call alone in a fresh process of its own (bench/tomlpp_parse.cpp);
// - the same tree twice as big, whose time should be at most twice the first;
// - a tree of 200 entries with 20,000 empty licence texts, for the time and peak memory of loading
//   many small files.
// The tool checks the tree of the bench workspace it was built for (LEXORA_BENCH_DATA).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.hpp"


namespace fs = std::filesystem;
using namespace lexora;

namespace {

constexpr int entries_per_locale = 10;

void append_entry(std::string& doc, const std::string& locale, const char* kind, const std::string& file,
                  bool named) {
    static const std::string commit = "0123456789abcdef0123456789abcdef01234567";
    doc += "[[file]]\nlocale = \"" + locale + "\"\nkind = \"" + kind +
           "\"\nurl = \"https://raw.githubusercontent.com/LibreOffice/dictionaries/" + commit + "/" + locale + "/" +
           file + "\"\ncommit = \"" + commit +
           "\"\nsha256 = \"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\"\n"
           "size = 4096\nlicence = \"MPL-2.0 OR LGPL-3.0-or-later\"\nclass = \"Embeddable\"\n";
    if (named) doc += "name = \"Language " + locale + "\"\n";
    doc += "\n";
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Writes a tree that passes every check: `locales` locales of ten entries each, with their checks
// files and the two licence texts they need; then `empty_licence_texts` empty licence texts more
// (which the licence-text rule refuses, one message each). The manifest's size in bytes.
std::uintmax_t write_tree(const fs::path& data, int locales, int empty_licence_texts) {
    fs::remove_all(data);
    fs::create_directories(data / "checks");
    fs::create_directories(data / "licences");
    std::string doc = "# A generated tree.\n\n";
    for (int i = 0; i < locales; ++i) {
        const std::string locale = bench::locale_name(i);
        append_entry(doc, locale, "spelling-aff", locale + ".aff", true);
        append_entry(doc, locale, "spelling-dic", locale + ".dic", false);
        append_entry(doc, locale, "hyphenation", "hyph_" + locale + ".dic", false);
        for (int k = 3; k < entries_per_locale; ++k) {
            append_entry(doc, locale, "licence", "COPYING-" + std::to_string(k), false);
        }
        write_file(data / "checks" / (locale + ".toml"),
                   "correct = [\"een\", \"twee\", \"drie\", \"vier\", \"vijf\"]\n"
                   "incorrect = [\"zes\", \"zeven\", \"acht\"]\n");
    }
    write_file(data / "manifest.toml", doc);
    write_file(data / "licences" / "MPL-2.0.txt", "Mozilla Public License Version 2.0\n");
    write_file(data / "licences" / "LGPL-3.0-or-later.txt", "GNU Lesser General Public License\n");
    for (int i = 0; i < empty_licence_texts; ++i) {
        write_file(data / "licences" / ("LicenseRef-empty-" + std::to_string(i) + ".txt"), "");
    }
    return doc.size();
}

const std::vector<std::string> check = {LEXORA_BENCH_TOOL, "check"};

bench::Seconds time_check(int expected_status) {
    const bench::CommandRun run = bench::run_command(check);
    if (run.exit_status != expected_status) {
        throw std::runtime_error("check exited with " + std::to_string(run.exit_status));
    }
    return run.seconds;
}

// Trees are written once beside the place the tool reads, and renamed into it for each run.
class Trees {
public:
    explicit Trees(fs::path data) : data_(std::move(data)) {}

    fs::path write(const std::string& name, int locales, int empty_licence_texts, std::uintmax_t* manifest_bytes) {
        const fs::path place = data_.parent_path() / name;
        const std::uintmax_t bytes = write_tree(place, locales, empty_licence_texts);
        if (manifest_bytes) *manifest_bytes = bytes;
        return place;
    }

    template <class Work>
    auto with(const fs::path& place, Work work) {
        fs::rename(place, data_);
        struct Back {
            const fs::path& from;
            const fs::path& to;
            ~Back() { fs::rename(from, to); }
        } back{data_, place};
        return work();
    }

private:
    fs::path data_;
};

}  // namespace

int main() {
    try {
        const fs::path data = LEXORA_BENCH_DATA;
        const fs::path workspace = data.parent_path();
        // The tool finds the tree two levels above its package directory, which must exist.
        fs::create_directories(workspace / "tools" / "lexora-bundlix");
        Trees trees(data);
        fs::remove_all(data);

        // First, while this process is still small (a child's peak memory counts this process's).
        const fs::path texts = trees.write("texts", 20, 20'000, nullptr);
        std::vector<double> times;
        long peak = 0;
        for (int round = 0; round < 5; ++round) {
            const bench::CommandRun run = trees.with(texts, [] { return bench::run_command(check); });
            if (run.exit_status != 1) throw std::runtime_error("the licence-text tree did not fail its check");
            times.push_back(run.seconds);
            peak = std::max(peak, run.peak_bytes);
        }
        std::printf("check of 200 entries and 20,000 empty licence texts\n"
                    "  median %.1f ms (goal: under 500 ms), peak memory %.1f MiB (goal: well under 100 MB)\n",
                    bench::median(times) * 1000, bench::mib(static_cast<double>(peak)));
        fs::remove_all(texts);

        std::uintmax_t manifest_bytes = 0;
        const fs::path small = trees.write("small", 2000, 0, &manifest_bytes);
        const fs::path large = trees.write("large", 4000, 0, nullptr);
        std::printf("sound tree: 20,000 entries in 2,000 locales, manifest of %.1f MiB\n",
                    bench::mib(static_cast<double>(manifest_bytes)));
#ifdef LEXORA_TOMLPP_PARSE
        const std::string manifest = (small / "manifest.toml").string();
        const std::string seconds_file = (workspace / "tomlpp-seconds").string();
        bench::compare(
            "check of the sound tree against toml++ parsing its manifest", "lexora-bundlix check (whole process)",
            [&] { return trees.with(small, [] { return time_check(0); }); },
            "toml::parse_file (the call alone, in a fresh process)",
            [&] {
                bench::time_command({LEXORA_TOMLPP_PARSE, manifest}, seconds_file);
                std::ifstream in(seconds_file);
                bench::Seconds seconds = 0;
                if (!(in >> seconds)) throw std::runtime_error("tomlpp_parse gave no time");
                return seconds;
            },
            11, 0.35);
#else
        std::printf("  toml++ is not installed (bench/run.sh installs it): no comparison\n");
#endif
        bench::compare(
            "check of the sound tree twice as big against the sound tree", "40,000 entries in 4,000 locales",
            [&] { return trees.with(large, [] { return time_check(0); }); }, "20,000 entries in 2,000 locales",
            [&] { return trees.with(small, [] { return time_check(0); }); }, 11, 2.0);
        fs::remove_all(small);
        fs::remove_all(large);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "check_tree_bench: %s\n", e.what());
        return 1;
    }
}
