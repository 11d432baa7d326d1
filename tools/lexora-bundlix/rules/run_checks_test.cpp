/*
 * Tests run_checks end to end: an empty tree and a sound tree pass, and a faulty tree yields its
 * lines in the promised order. A checks file keyed by no manifest locale is reported. The file
 * also tests manifest_locales.
 */
#include "rules/run_checks.hpp"

#include <gtest/gtest.h>

#include "rules/manifest_locales.hpp"
#include "tests/check_fixture.hpp"

namespace {

using namespace lexora;
using fixture::changed;
using fixture::entry;

// Five correct and three incorrect words, the least the expected message below asks for. The flag
// and the last field stay false and empty.
Checks words() { return Checks{{"a", "b", "c", "d", "e"}, {"f", "g", "h"}, false, {}}; }

TEST(RunChecks, EmptyTreePasses) { EXPECT_EQ(run_checks({}, {}, {}), CheckMessages{}); }

// nl has aff, dic and a licence entry, nl-be has hyphenation and a licence entry, and each locale
// has a name.
TEST(RunChecks, SoundTreePasses) {
    const std::vector<Entry> entries = {
        changed(entry("nl", Kind::SpellingAff), [](Entry& e) { e.name = "Nederlands"; }),
        entry("nl", Kind::SpellingDic),
        changed(entry("nl-be", Kind::Hyphenation), [](Entry& e) { e.name = "Vlaams"; }),
        entry("nl", Kind::Licence),
        entry("nl-be", Kind::Licence),
    };
    // nl-be's hyphenation needs no checks record of its own here, and MIT with text draws no
    // licence line.
    EXPECT_EQ(run_checks(entries, {{"nl", words()}}, {{"MIT", "text"}}), CheckMessages{});
}

// Entry lines come first, numbered from 1, so entries[2] is "file 3". The repeated aff is reported
// at its second occurrence. Then come locales in byte order, then the licence map, then the checks
// map.
TEST(RunChecks, GroupsInOrder) {
    // Locales appear out of order in the manifest; their lines come in byte order after all entry lines.
    const std::vector<Entry> entries = {
        entry("nl-be", Kind::SpellingAff),
        entry("nl", Kind::Hyphenation),
        changed(entry("de", Kind::Hyphenation), [](Entry& e) { e.size = 0; }),
        entry("nl-be", Kind::SpellingAff),
    };
    // "fr" has no manifest entry, and nl's single word " x" has a space around it. nl-be gets the
    // word-count line although only nl has a checks record.
    const std::map<std::string, Checks> checks = {{"fr", {}}, {"nl", Checks{{" x"}, {}, false, {}}}};
    // MIT with empty text draws no line; only GPL, which is not in the allow-list, does.
    const std::map<std::string, std::string> licences = {{"MIT", ""}, {"GPL", ""}};
    EXPECT_EQ(run_checks(entries, checks, licences),
              (CheckMessages{
                  "file 3 (de Hyphenation): size 0 is outside 1..=67108864",
                  "file 4 (nl-be SpellingAff): duplicate SpellingAff for nl-be",
                  "de: needs a licence entry (the upstream notice)",
                  "de: no entry gives the locale's name",
                  "nl: needs a licence entry (the upstream notice)",
                  "nl: no entry gives the locale's name",
                  "nl: a check word is empty or has spaces around it",
                  "nl-be: spelling needs both spelling-aff and spelling-dic",
                  "nl-be: needs a licence entry (the upstream notice)",
                  "nl-be: no entry gives the locale's name",
                  "nl-be: checks need at least 5 correct and 3 incorrect words",
                  "licences/GPL.txt: not an SPDX id in the allow-list",
                  "checks/fr.toml: no such locale in the manifest",
              }));
}

// nl-be's spelling has no checks record of its own and draws no checks line. checks/nl.toml is
// still reported because no entry has locale "nl".
TEST(RunChecks, FallbackRecordStillReportedWhenItsKeyIsNoLocale) {
    const std::vector<Entry> entries = {
        changed(entry("nl-be", Kind::SpellingAff), [](Entry& e) { e.name = "Vlaams"; }),
        entry("nl-be", Kind::SpellingDic),
        entry("nl-be", Kind::Licence),
    };
    EXPECT_EQ(run_checks(entries, {{"nl", words()}}, {{"MIT", "text"}}),
              CheckMessages{"checks/nl.toml: no such locale in the manifest"});
}

// "NL" and "nl" stay distinct, and "nl" at positions 0 and 2 (not adjacent) still appears once.
TEST(ManifestLocales, DistinctAsWrittenInByteOrder) {
    const std::vector<Entry> entries = {entry("nl", Kind::SpellingAff), entry("nl-be", Kind::SpellingAff),
                                        entry("nl", Kind::Licence), entry("NL", Kind::Licence)};
    EXPECT_EQ(manifest_locales(entries), (std::set<std::string>{"NL", "nl", "nl-be"}));
}

}  // namespace
