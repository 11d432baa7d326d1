// Times run_checks on a sound tree of 20,000 entries in 2,000 locales and on one twice as big; the check
// must stay linear in the number of entries, so the second time should be about twice the first.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.hpp"
#include "data/records.hpp"
#include "rules/raw_file_prefix.hpp"
#include "rules/run_checks.hpp"

namespace {

using namespace lexora;

// Each locale gets three dictionary entries plus seven licence entries, so 2,000 locales give the
// 20,000 entries printed by main.
constexpr int entries_per_locale = 10;

// Every entry shares one commit, digest, size, licence and class, so entries differ only in
// locale, kind and URL; the URL joins raw_file_prefix, the commit, the locale and the file name.
Entry make_entry(const std::string& locale, Kind kind, const std::string& file) {
    static const std::string commit = "0123456789abcdef0123456789abcdef01234567";
    Entry e;
    e.locale = locale;
    e.kind = kind;
    e.url = std::string(raw_file_prefix) + "LibreOffice/dictionaries/" + commit + "/" + locale + "/" + file;
    e.commit = commit;
    e.sha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    e.size = 4096;
    e.licence = "MPL-2.0 OR LGPL-3.0-or-later";
    e.class_ = Class::Embeddable;
    return e;
}

LanguageData sound_tree(int locales) {
    LanguageData data;
    data.licences["MPL-2.0"] = "Mozilla Public License Version 2.0\n";
    data.licences["LGPL-3.0-or-later"] = "GNU Lesser General Public License\n";
    for (int i = 0; i < locales; ++i) {
        const std::string locale = bench::locale_name(i);
        Entry aff = make_entry(locale, Kind::SpellingAff, locale + ".aff");
        // Only the .aff entry of each locale carries a name; the .dic and hyphenation entries are
        // left unnamed.
        aff.name = "Language " + locale;
        data.manifest.file.push_back(std::move(aff));
        data.manifest.file.push_back(make_entry(locale, Kind::SpellingDic, locale + ".dic"));
        data.manifest.file.push_back(make_entry(locale, Kind::Hyphenation, "hyph_" + locale + ".dic"));
        // k runs from 3 to 9, adding seven licence entries named COPYING-3 to COPYING-9, so file
        // names stay distinct within a locale.
        for (int k = 3; k < entries_per_locale; ++k) {
            data.manifest.file.push_back(make_entry(locale, Kind::Licence, "COPYING-" + std::to_string(k)));
        }
        data.checks[locale] =
            Checks{{"een", "twee", "drie", "vier", "vijf"}, {"zes", "zeven", "acht"}, false, {}};
    }
    return data;
}

// The best of a few runs, in milliseconds.
double time_checks(const LanguageData& data) {
    // Starting far above any real time lets the first run always replace it; keeping the fastest
    // of three runs damps noise.
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const CheckMessages messages = run_checks(data.manifest.file, data.checks, data.licences);
        const auto stop = std::chrono::steady_clock::now();
        // Any message means the generated tree is not sound, so the benchmark exits with status 1
        // instead of timing a check that reports errors.
        if (!messages.empty()) {
            std::fprintf(stderr, "the generated tree is not sound: %s\n", messages.front().c_str());
            std::exit(1);
        }
        best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
    }
    return best;
}

}  // namespace

int main() {
    // Both trees are built before any timing, so generation is never counted.
    const LanguageData small = sound_tree(2000);
    const LanguageData large = sound_tree(4000);
    const double t_small = time_checks(small);
    const double t_large = time_checks(large);
    std::printf("run_checks: %zu entries, %zu locales: %.1f ms\n", small.manifest.file.size(),
                small.checks.size(), t_small);
    std::printf("run_checks: %zu entries, %zu locales: %.1f ms\n", large.manifest.file.size(),
                large.checks.size(), t_large);
    // A linear check gives about 2; for example, 40 ms and 80 ms print 2.00.
    std::printf("ratio: %.2f\n", t_large / t_small);
    return 0;
}
