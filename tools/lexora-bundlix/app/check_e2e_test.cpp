/*
 * End-to-end tests of the check command run the whole program on a scratch workspace and compare
 * stdout, stderr and exit status. Helpers write manifest [[file]] tables as TOML text with a fixed
 * commit and a well-formed digest by default, so each test changes only the fields it means to
 * break. The three cases are an empty tree, a passing tree, and a tree with many problems whose
 * findings must come out as one block in a fixed order.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e_support.hpp"

namespace {

using namespace lexora;

// A 40-hex-digit value used as the commit field of every table.
const std::string commit = "0123456789abcdef0123456789abcdef01234567";
// Default sha256 field: 64 lowercase hex digits, so the format rule passes unless a test supplies
// its own digest.
const std::string sha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Renders one quoted TOML line; for example, line("kind", "licence") gives kind = "licence"
// followed by a newline.
std::string line(const std::string& key, const std::string& value) { return key + " = \"" + value + "\"\n"; }

// One [[file]] table; `extra` holds further lines (name, note).
std::string file_table(const std::string& locale, const std::string& kind, const std::string& path,
                       const std::string& licence, const std::string& cls, const std::string& extra = "",
                       const std::string& digest = sha256) {
    // The url embeds the same commit value that the commit field carries.
    const std::string url = "https://raw.githubusercontent.com/LibreOffice/dictionaries/" + commit + "/" + path;
    return "[[file]]\n" + line("locale", locale) + line("kind", kind) + line("url", url) +
           line("commit", commit) + line("sha256", digest) + "size = 1234\n" + line("licence", licence) +
           line("class", cls) + extra + "\n";
}

// Five correct and three incorrect words, a checks file that the sound tree below accepts.
const std::string sound_words =
    "correct = [\"a\", \"b\", \"c\", \"d\", \"e\"]\nincorrect = [\"f\", \"g\", \"h\"]\n";

TEST(CheckCommand, EmptyTreePasses) {
    e2e::Workspace ws;
    const auto r = e2e::run({"check"});
    // With no manifest entries both counts are zero and the run still succeeds.
    EXPECT_EQ(r.out, "0 entries, 0 locales: ok\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(CheckCommand, SoundTreePrintsTheCounts) {
    e2e::Workspace ws;
    const std::string name = "name = \"Nederlands\"\n";
    const std::string empty_name = "name = \"\"\n";
    // Only nl has a checks file, and nl-be is named with an empty string, yet the tree passes:
    // five tables over two locales print 5 entries, 2 locales.
    ws.write("manifest.toml", file_table("nl", "spelling-aff", "nl_NL/nl_NL.aff", "MIT", "Embeddable", name) +
                                  file_table("nl", "spelling-dic", "nl_NL/nl_NL.dic", "MIT", "Embeddable") +
                                  file_table("nl", "licence", "nl_NL/README.txt", "MIT", "Embeddable") +
                                  file_table("nl-be", "hyphenation", "nl_NL/hyph_nl.dic", "MIT", "Embeddable",
                                             empty_name) +
                                  file_table("nl-be", "licence", "nl_NL/COPYING", "MIT", "Embeddable"));
    ws.write("checks/nl.toml", sound_words);
    ws.write("licences/MIT.txt", "MIT License\n");
    const auto r = e2e::run({"check"});
    EXPECT_EQ(r.out, "5 entries, 2 locales: ok\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(CheckCommand, ReportsEveryProblemInOrder) {
    e2e::Workspace ws;
    // The second table pairs a GPL licence with class Embeddable, and the fourth overrides the
    // digest with a malformed value to trip the sha256 format rule.
    ws.write("manifest.toml",
             file_table("nl-BE", "spelling-aff", "nl_NL/nl_NL.aff", "MIT", "Embeddable") +
                 file_table("de", "spelling-dic", "de/de.dic", "GPL-3.0-only", "Embeddable") +
                 file_table("de", "licence", "de/COPYING", "GPL-3.0-only", "Download-only") +
                 file_table("nl", "hyphenation", "nl_NL/hyph_nl.dic", "MIT", "Embeddable",
                            "name = \"Nederlands\"\n", "XYZ"));
    // hidden is set with no reason field.
    ws.write("checks/nl.toml", "hidden = true\n");
    ws.write("checks/pl.toml", sound_words);
    ws.write("licences/MIT.txt", "MIT License\n");
    // A licence text whose id is not in the allow-list, which is reported by its path.
    ws.write("licences/LicenseRef-SCOWL.txt", "SCOWL\n");

    // The order is per-entry findings by file number, then per-locale findings by locale (de, nl,
    // nl-BE), then stray licence texts, then stray checks files. Both nl and nl-BE report that
    // hidden needs a reason, although only checks/nl.toml is written.
    const auto r = e2e::run({"check"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "lexora-bundlix: file 1 (nl-BE SpellingAff): nl-BE: write it as nl-be\n"
              "file 2 (de SpellingDic): class Embeddable but GPL-3.0-only is at best Download-only\n"
              "file 4 (nl Hyphenation): sha256 must be 64 lowercase hex digits\n"
              "de: spelling needs both spelling-aff and spelling-dic\n"
              "de: no full text of GPL-3.0-only (language-data/licences/GPL-3.0-only.txt, or a licence entry "
              "naming a LicenseRef)\n"
              "de: no entry gives the locale's name\n"
              "de: no language-data/checks/de.toml\n"
              "nl: needs a licence entry (the upstream notice)\n"
              "nl: hidden needs a reason\n"
              "nl-BE: spelling needs both spelling-aff and spelling-dic\n"
              "nl-BE: needs a licence entry (the upstream notice)\n"
              "nl-BE: no entry gives the locale's name\n"
              "nl-BE: hidden needs a reason\n"
              "licences/LicenseRef-SCOWL.txt: not an SPDX id in the allow-list\n"
              "checks/pl.toml: no such locale in the manifest\n");
    EXPECT_EQ(r.status, 1);
}

}  // namespace
