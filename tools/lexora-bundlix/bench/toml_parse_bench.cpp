// Times the TOML reader on a manifest-like document: 20,000 [[file]] tables of ten
// keys each. Prints the best of several runs and the throughput.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "toml/parser.hpp"

namespace {

using namespace lexora;

// A fixed pseudo-random sequence, so every run reads the same document.
std::uint64_t next(std::uint64_t& state) {
    // An xorshift step with shifts 13, 7 and 17. It starts from the nonzero seed below, so the
    // state never becomes zero.
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// Each 64-bit draw gives up to 16 hex digits, lowest nibble first. For 40 digits, three draws are
// taken: 16 + 16 + 8, and the last draw's unused bits are discarded.
std::string hex(std::uint64_t& state, std::size_t digits) {
    static constexpr char alphabet[] = "0123456789abcdef";
    std::string out;
    while (out.size() < digits) {
        std::uint64_t bits = next(state);
        for (int i = 0; i < 16 && out.size() < digits; ++i, bits >>= 4) out.push_back(alphabet[bits & 15]);
    }
    return out;
}

// Each table takes its draws from one shared state in a fixed order. Adding, removing or
// reordering a draw changes every later table, though the document stays the same from run to run.
std::string manifest(std::size_t files) {
    static constexpr const char* locales[] = {"nl", "de-at", "fr",     "pt-br",
                                              "sv", "en-gb", "es-419", "sr-latn"};
    static constexpr const char* kinds[] = {"spelling-aff", "spelling-dic", "hyphenation", "licence"};
    static constexpr const char* licences[] = {"MPL-2.0 OR LGPL-2.1-or-later", "GPL-3.0-only", "BSD-3-Clause",
                                               "LGPL-2.1-or-later WITH Classpath-exception-2.0"};
    static constexpr const char* classes[] = {"Embeddable", "Download-only", "Excluded"};
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    std::string doc = "# Upstream files of the language packs.\n\n";
    for (std::size_t i = 0; i < files; ++i) {
        const std::string locale = locales[next(state) % 8];
        const std::string commit = hex(state, 40);
        // Even indices get ".aff" and odd ones ".dic".
        const std::string name = locale + (i % 2 ? ".dic" : ".aff");
        doc += "[[file]]\n";
        doc += "locale = \"" + locale + "\"\n";
        doc += "kind = \"" + std::string(kinds[next(state) % 4]) + "\"\n";
        doc += "url = \"https://raw.example.org/lexora/dictionaries/" + commit + "/" + locale + "/" + name +
               "\"\n";
        doc += "commit = \"" + commit + "\"\n";
        doc += "sha256 = \"" + hex(state, 64) + "\"\n";
        // The sizes run from 1000 to 5,000,999. They are integers, so the integer path of the
        // reader is timed too.
        doc += "size = " + std::to_string(1000 + next(state) % 5'000'000) + "\n";
        doc += "licence = \"" + std::string(licences[next(state) % 4]) + "\"\n";
        doc += "class = \"" + std::string(classes[next(state) % 3]) + "\"\n";
        doc += "name = \"Nederlands (België) \\u2014 " + std::to_string(i) + "\"\n";
        // A single-quoted literal string followed by a trailing comment, two more paths through
        // the reader.
        doc += "note = 'Word list kept upstream; refreshed with every release'  # checked by hand\n\n";
    }
    return doc;
}

}  // namespace

int main() {
    constexpr std::size_t files = 20'000;
    constexpr int runs = 10;
    const std::string doc = manifest(files);

    // A huge start, so the first run always sets best.
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = toml::parse(doc);
        const auto stop = std::chrono::steady_clock::now();
        if (!result) {
            std::fprintf(stderr, "parse failed: %s\n", result.error().message.c_str());
            return 1;
        }
        // Checks that every [[file]] table reached the tree, so a reader that dropped tables would
        // fail rather than look fast.
        const auto* list = result->table()->find("file");
        if (!list || !list->value.array() || list->value.array()->items.size() != files) {
            std::fprintf(stderr, "unexpected tree\n");
            return 1;
        }
        best = std::min(best, std::chrono::duration<double>(stop - start).count());
    }
    // Throughput is the size in MB divided by the best time. For example, 4 MB parsed in 20 ms
    // gives 200 MB/s.
    std::printf("toml::parse: %zu [[file]] tables, %.2f MB: best of %d runs %.2f ms, %.0f MB/s\n", files,
                static_cast<double>(doc.size()) / 1e6, runs, best * 1e3,
                static_cast<double>(doc.size()) / 1e6 / best);
}
