/*
 * Tests append_locale_lines case by case. Each case builds a locale's entries with small helpers,
 * turns them into a view through the fixture with a fresh memo, and compares the whole list of
 * lines, so both the wording and the order of the rules are checked. The cases cover the spelling
 * pair, the licence entry, full licence texts, files, the display name and the checks record with
 * its fallback, plus a table for has_untrimmed_word.
 */
#include "rules/locale_rules.hpp"

#include <gtest/gtest.h>

#include "rules/untrimmed_word.hpp"
#include "tests/check_fixture.hpp"
#include "tests/view_fixture.hpp"

namespace {

using namespace lexora;
using fixture::changed;
using fixture::entry;

// Builds a record with distinct generated words; words(5, 3) is the least that passes the count
// rule.
Checks words(std::size_t correct, std::size_t incorrect) {
    Checks c;
    for (std::size_t i = 0; i < correct; ++i) c.correct.push_back("goed" + std::to_string(i));
    for (std::size_t i = 0; i < incorrect; ++i) c.incorrect.push_back("fuot" + std::to_string(i));
    return c;
}

// Any entry with a name satisfies the display-name rule.
Entry named(Entry e) {
    e.name = "Nederlands";
    return e;
}

// Sets both the expression and the entry's class, since the class decides the locale's class and
// with it whether texts and a record are needed.
Entry with_licence(Entry e, std::string licence, Class cls = Class::Embeddable) {
    e.licence = std::move(licence);
    e.class_ = cls;
    return e;
}

// A locale "nl" that passes every locale rule.
std::vector<Entry> sound_nl() {
    // Together with nl_words and mit_text this passes every rule; the "missing standard text" case
    // shows that the fixture's entries name MIT.
    return {named(entry("nl", Kind::SpellingAff)), entry("nl", Kind::SpellingDic),
            entry("nl", Kind::Licence)};
}

// One locale's inputs: its entries, the checks records by locale, the standard texts by id, and
// the exact lines expected.
struct Case {
    std::string name;
    std::string locale;
    std::vector<Entry> entries;
    std::map<std::string, Checks> checks;
    std::map<std::string, std::string> licences;
    std::vector<std::string> lines;
};

void expect_cases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        CheckMessages out;
        RuleMemo memo;
        append_locale_lines(fixture::view_of(c.entries, c.locale, memo), c.checks, c.licences, out);
        // The whole vector is compared, so a missing, extra or reordered line fails the case.
        EXPECT_EQ(out, c.lines) << c.name;
    }
}

// Standard texts keyed by id; the rules only ask whether the key is present.
const std::map<std::string, std::string> mit_text = {{"MIT", "MIT licence"}};
const std::map<std::string, Checks> nl_words = {{"nl", words(5, 3)}};

TEST(LocaleRules, SoundLocaleGivesNoLines) {
    // A hyphenation-only locale has no spelling, so it needs no checks record.
    expect_cases({
        {"nl", "nl", sound_nl(), nl_words, mit_text, {}},
        {"hyphenation only needs no checks record",
         "nl",
         {named(entry("nl", Kind::Hyphenation)), entry("nl", Kind::Licence)},
         {},
         mit_text,
         {}},
    });
}

TEST(LocaleRules, AllRulesInOrder) {
    // A lone spelling-dic entry breaks every rule except the files rule. MIT has its text, so only
    // GPL-3.0-only is reported, and since the locale is DownloadOnly rather than Excluded, a
    // record is required.
    expect_cases(
        {{"spelling-dic only, no licence entry, text, name or record",
          "nl",
          {with_licence(entry("nl", Kind::SpellingDic), "MIT AND GPL-3.0-only", Class::DownloadOnly)},
          {},
          mit_text,
          {"nl: spelling needs both spelling-aff and spelling-dic",
           "nl: needs a licence entry (the upstream notice)",
           "nl: no full text of GPL-3.0-only (language-data/licences/GPL-3.0-only.txt, or a licence entry "
           "naming a LicenseRef)",
           "nl: no entry gives the locale's name", "nl: no language-data/checks/nl.toml"}}});
}

TEST(LocaleRules, SpellingPairAndFiles) {
    const std::string pair = "nl: spelling needs both spelling-aff and spelling-dic";
    // The third case has no spelling, so its record is not held to word counts, but its " ja" word
    // is still reported.
    expect_cases({
        {"aff only",
         "nl",
         {named(entry("nl", Kind::SpellingAff)), entry("nl", Kind::Licence)},
         nl_words,
         mit_text,
         {pair}},
        {"licence entry only: no files, no record needed",
         "nl",
         {named(entry("nl", Kind::Licence))},
         {},
         mit_text,
         {"nl: no spelling or hyphenation file"}},
        {"licence entry only: a record is judged by the word rule alone",
         "nl",
         {named(entry("nl", Kind::Licence))},
         {{"nl", Checks{{" ja"}, {}, false, {}}}},
         mit_text,
         {"nl: no spelling or hyphenation file", "nl: a check word is empty or has spaces around it"}},
    });
}

TEST(LocaleRules, FullLicenceTexts) {
    // Each id that lacks a full text gets its own line, in the byte order of the id set.
    const auto full_text = [](std::string id) {
        return "nl: no full text of " + id + " (language-data/licences/" + id +
               ".txt, or a licence entry naming a LicenseRef)";
    };
    const auto locale_with = [](std::string spelling_licence, std::vector<Entry> licence_entries) {
        // Both spelling entries carry the expression under test; the licence entries are appended
        // after them.
        std::vector<Entry> e = {with_licence(named(entry("nl", Kind::SpellingAff)), spelling_licence),
                                with_licence(entry("nl", Kind::SpellingDic), spelling_licence)};
        e.insert(e.end(), licence_entries.begin(), licence_entries.end());
        return e;
    };
    // Holds a text for LicenseRef-SCOWL, which must still not satisfy that id.
    const std::map<std::string, std::string> scowl_text = {{"LicenseRef-SCOWL", "text"}, {"MIT", "text"}};
    // Further points: a licence entry's own expression adds no demanded ids, and unparsable
    // expressions add none. An Excluded licence entry makes the locale Excluded, so no texts are
    // demanded. The name check is per id and case-sensitive, and its line appears once per id.
    expect_cases({
        {"missing standard text", "nl", sound_nl(), nl_words, {}, {full_text("MIT")}},
        {"ids in byte order, each once",
         "nl",
         locale_with("MIT OR Apache-2.0 AND ISC", {entry("nl", Kind::Licence)}),
         nl_words,
         {{"ISC", "text"}},
         {full_text("Apache-2.0"), full_text("MIT")}},
        {"LicenseRef never satisfied by a text file",
         "nl",
         locale_with("LicenseRef-SCOWL", {entry("nl", Kind::Licence)}),
         nl_words,
         scowl_text,
         {full_text("LicenseRef-SCOWL")}},
        {"LicenseRef satisfied by a licence entry naming it",
         "nl",
         locale_with("LicenseRef-SCOWL AND MIT",
                     {entry("nl", Kind::Licence),
                      with_licence(entry("nl", Kind::Licence, "README"), "MIT OR LicenseRef-SCOWL")}),
         nl_words,
         mit_text,
         {}},
        {"a licence entry never satisfies a standard id",
         "nl",
         locale_with("MIT", {entry("nl", Kind::Licence)}),
         nl_words,
         {},
         {full_text("MIT")}},
        {"licence entries' own ids are not demanded",
         "nl",
         locale_with("MIT", {with_licence(entry("nl", Kind::Licence), "ISC")}),
         nl_words,
         mit_text,
         {}},
        {"unparsable expressions add no ids",
         "nl",
         locale_with("MIT OR", {with_licence(entry("nl", Kind::Licence), "LicenseRef-SCOWL OR")}),
         nl_words,
         {},
         {}},
        {"Excluded locale needs no texts",
         "nl",
         locale_with("CC-BY-NC-SA-4.0", {with_licence(entry("nl", Kind::Licence), "MIT", Class::Excluded)}),
         {},
         {},
         {}},
        {"licence entry named like the standard text, with the text present",
         "nl",
         locale_with("MIT", {entry("nl", Kind::Licence, "MIT.txt"), entry("nl", Kind::Licence, "x/MIT.txt")}),
         nl_words,
         mit_text,
         {"nl: a licence entry is named MIT.txt, like the standard text"}},
        {"licence entry named like the standard text, text missing",
         "nl",
         locale_with("MIT", {entry("nl", Kind::Licence, "MIT.txt")}),
         nl_words,
         {},
         {full_text("MIT"), "nl: a licence entry is named MIT.txt, like the standard text"}},
        {"named like a text only for the locale's ids",
         "nl",
         locale_with("MIT", {entry("nl", Kind::Licence, "ISC.txt"), entry("nl", Kind::Licence, "mit.txt")}),
         nl_words,
         mit_text,
         {}},
    });
}

TEST(LocaleRules, DisplayName) {
    // The rule asks only that some entry gives a name; an empty name still counts.
    expect_cases({
        {"no name",
         "nl",
         {entry("nl", Kind::Hyphenation), entry("nl", Kind::Licence)},
         {},
         mit_text,
         {"nl: no entry gives the locale's name"}},
        {"empty name counts",
         "nl",
         {entry("nl", Kind::Hyphenation), changed(entry("nl", Kind::Licence), [](Entry& e) { e.name = ""; })},
         {},
         mit_text,
         {}},
    });
}

TEST(LocaleRules, ChecksRecord) {
    // A hidden record with the given reason and optional correct words, and no incorrect words.
    const auto hidden = [](std::optional<std::string> reason, std::vector<std::string> correct = {}) {
        Checks c;
        c.hidden = true;
        c.reason = std::move(reason);
        c.correct = std::move(correct);
        return c;
    };
    // Replaces one correct word, to plant an empty or untrimmed word in an otherwise passing
    // record.
    const auto with_word = [](Checks c, std::size_t i, std::string word) {
        c.correct[i] = std::move(word);
        return c;
    };
    // The same sound locale under "nl-be", for the fallback cases.
    const std::vector<Entry> nl_be = {named(entry("nl-be", Kind::SpellingAff)),
                                      entry("nl-be", Kind::SpellingDic), entry("nl-be", Kind::Licence)};
    // The dic entry's Excluded class makes the whole locale Excluded: no record is then required,
    // but one that exists is still judged.
    const std::vector<Entry> excluded = {named(entry("nl", Kind::SpellingAff)),
                                         with_licence(entry("nl", Kind::SpellingDic), "MIT", Class::Excluded),
                                         entry("nl", Kind::Licence)};
    const std::string count = "nl: checks need at least 5 correct and 3 incorrect words";
    const std::string word = "nl: a check word is empty or has spaces around it";
    // A blank reason or a failed count ends the record's checks, so a bad word in that record goes
    // unreported; with a reason given, counts are skipped but words are still judged. A no-break
    // space counts as white space around a word; a space inside a word does not.
    expect_cases({
        {"hidden without reason",
         "nl",
         sound_nl(),
         {{"nl", hidden({})}},
         mit_text,
         {"nl: hidden needs a reason"}},
        {"hidden with a blank reason, bad word not judged",
         "nl",
         sound_nl(),
         {{"nl", hidden("  ", {" ja"})}},
         mit_text,
         {"nl: hidden needs a reason"}},
        {"hidden with reason: counts not judged, words are",
         "nl",
         sound_nl(),
         {{"nl", hidden("no upstream", {" ja"})}},
         mit_text,
         {word}},
        {"hidden with reason and sound words",
         "nl",
         sound_nl(),
         {{"nl", hidden("no upstream", {"ja"})}},
         mit_text,
         {}},
        {"4 correct words", "nl", sound_nl(), {{"nl", words(4, 10)}}, mit_text, {count}},
        {"2 incorrect words", "nl", sound_nl(), {{"nl", words(5, 2)}}, mit_text, {count}},
        {"count line wins over a blank word",
         "nl",
         sound_nl(),
         {{"nl", with_word(words(4, 10), 0, "")}},
         mit_text,
         {count}},
        {"enough words, one empty",
         "nl",
         sound_nl(),
         {{"nl", with_word(words(5, 3), 4, "")}},
         mit_text,
         {word}},
        {"enough words, one with a no-break space",
         "nl",
         sound_nl(),
         {{"nl", with_word(words(5, 3), 2, "ja\u00a0")}},
         mit_text,
         {word}},
        {"inner space is fine",
         "nl",
         sound_nl(),
         {{"nl", with_word(words(5, 3), 2, "te veel")}},
         mit_text,
         {}},
        {"untrimmed incorrect word",
         "nl",
         sound_nl(),
         {{"nl",
           [] {
               // Only the incorrect list is bad here, so this shows the word rule reads both
               // lists.
               auto c = words(5, 3);
               c.incorrect[2] = "x\t";
               return c;
           }()}},
         mit_text,
         {word}},
        {"nl-be falls back to nl", "nl-be", nl_be, nl_words, mit_text, {}},
        {"own record first",
         "nl-be",
         nl_be,
         {{"nl", words(5, 3)}, {"nl-be", words(1, 1)}},
         mit_text,
         {"nl-be: checks need at least 5 correct and 3 incorrect words"}},
        {"fallback record judged too",
         "nl-be",
         nl_be,
         {{"nl", words(0, 0)}},
         mit_text,
         {"nl-be: checks need at least 5 correct and 3 incorrect words"}},
        {"no fallback across _",
         "nl_be",
         [&] {
             // Only "-" separates the fallback part, so "nl_be" finds no record even with "nl"
             // present.
             auto e = nl_be;
             for (auto& x : e) x.locale = "nl_be";
             return e;
         }(),
         nl_words,
         mit_text,
         {"nl_be: no language-data/checks/nl_be.toml"}},
        {"fallback to the part before the first -",
         "nl-be-x",
         [&] {
             // The fallback takes the part before the first "-", so "nl" serves and the failing
             // "nl-be" record is never read.
             auto e = nl_be;
             for (auto& x : e) x.locale = "nl-be-x";
             return e;
         }(),
         {{"nl", words(5, 3)}, {"nl-be", words(0, 0)}},
         mit_text,
         {}},
        {"missing record", "nl", sound_nl(), {}, mit_text, {"nl: no language-data/checks/nl.toml"}},
        {"Excluded locale needs no record", "nl", excluded, {}, {}, {}},
        {"Excluded locale's record is still judged", "nl", excluded, {{"nl", words(1, 0)}}, {}, {count}},
    });
}

TEST(HasUntrimmedWord, Table) {
    // Only an empty word or leading or trailing White_Space counts; a word made of one ideographic
    // space is both. A byte that is not White_Space gives false.
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{}, false},          {{"ja", "nee", "te veel"}, false},
        {{"ja", ""}, true},   {{"\u3000"}, true},
        {{" ja"}, true},      {{"ja\n"}, true},
        {{"ja\u2029"}, true}, {{"\xff"}, false},  // not White_Space, whatever else it is
    };
    for (const auto& [list, expected] : cases) EXPECT_EQ(has_untrimmed_word(list), expected) << list.size();
}

}  // namespace
