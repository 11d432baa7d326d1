/*
 * Tests of the entry rules that compare the whole list of lines, so both the wording and the order
 * of lines matter. Each case starts from a fixture entry, which the first test shows passes every
 * rule, and changes fields through changed; lines_of runs the rules on a fresh memo and duplicate
 * register each time.
 */
#include "rules/entry_rules.hpp"

#include <gtest/gtest.h>

#include "tests/check_fixture.hpp"

namespace {

using namespace lexora;
using fixture::changed;
using fixture::entry;

// A named case: the entries in manifest order and the exact lines they must give, with the name
// printed when a case fails.
struct Case {
    std::string name;
    std::vector<Entry> entries;
    std::vector<std::string> lines;
};

// Goes through the overload without a memo, so no state carries over between cases.
CheckMessages lines_of(const std::vector<Entry>& entries) {
    CheckMessages out;
    append_entry_lines(entries, out);
    return out;
}

void expect_cases(const std::vector<Case>& cases) {
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.entries), c.lines) << c.name;
}

// The two nl licence entries pass because their last URL segments differ, nl-be is a separate
// locale, and the y.aff entry moved to de collides with nothing.
TEST(EntryRules, SoundEntriesGiveNoLines) {
    EXPECT_EQ(lines_of({entry("nl", Kind::SpellingAff), entry("nl", Kind::SpellingDic),
                        entry("nl", Kind::Hyphenation), entry("nl", Kind::Licence),
                        entry("nl", Kind::Licence, "README.txt"), entry("nl-be", Kind::SpellingAff),
                        changed(entry("nl", Kind::SpellingAff, "y.aff"), [](Entry& e) { e.locale = "de"; })}),
              CheckMessages{});
}

// Positions count every entry, not just failing ones, so the only bad entry still gets "file 3";
// "EN" gets the tag line but no English line, since the English test is case-sensitive.
TEST(EntryRules, LabelCountsEveryEntryFromOne) {
    const std::vector<Entry> sound = {entry("nl", Kind::SpellingAff), entry("de", Kind::Licence)};
    const auto third = [&](Entry e) {
        std::vector<Entry> entries = sound;
        entries.push_back(std::move(e));
        return entries;
    };
    expect_cases({
        {"locale with a hyphen",
         third(changed(entry("nl-be", Kind::SpellingDic), [](Entry& e) { e.size = 0; })),
         {"file 3 (nl-be SpellingDic): size 0 is outside 1..=67108864"}},
        {"locale as written", third(entry("EN", Kind::Hyphenation)), {"file 3 (EN Hyphenation): EN: write it as en"}},
    });
}

// Both entries share the locale and the last URL segment con.txt, so the second also gets a
// duplicate line, and its lines follow the rule order of append_lines. con.txt is refused by the
// licence file name rule though each of its characters is in the allowed set.
TEST(EntryRules, EveryRuleInOrderOnOneEntry) {
    const Entry first = entry("en-GB", Kind::Licence, "con.txt");
    const Entry broken = changed(first, [](Entry& e) {
        e.commit = "xyz";
        // The URL is no longer a raw file URL, yet its last segment stays con.txt, which is what
        // the duplicate rule compares.
        e.url = "https://example.org/con.txt";
        e.sha256 = "ABC";
        e.size = 0;
        e.licence = "BSD-4-Clause";
    });
    const std::string l1 = "file 1 (en-GB Licence): ";
    const std::string l2 = "file 2 (en-GB Licence): ";
    EXPECT_EQ(lines_of({first, broken}),
              (CheckMessages{
                  l1 + "en-GB: write it as en-gb",
                  l1 + "English is embedded, not a pack",
                  l1 + "licence file name must be [A-Za-z0-9._-], not starting with '.'",
                  l2 + "en-GB: write it as en-gb",
                  l2 + "English is embedded, not a pack",
                  l2 + "commit must be a full 40-digit sha",
                  l2 + "url must be a pinned raw file on https://raw.githubusercontent.com/",
                  l2 + "sha256 must be 64 lowercase hex digits",
                  l2 + "size 0 is outside 1..=67108864",
                  l2 + "BSD-4-Clause: BSD-4-Clause is not in the licence allow-list",
                  l2 + "duplicate LICENCES/con.txt for en-GB",
                  l2 + "licence file name must be [A-Za-z0-9._-], not starting with '.'",
              }));
}

// Parse failures quote the locale even when it is empty, which leaves two spaces in the label;
// "en_GB" and "EN" get a rewrite hint and no English line, and "eng" passes both rules.
TEST(EntryRules, LocaleAndEnglish) {
    const auto with_locale = [](std::string locale) {
        return changed(entry("nl", Kind::Hyphenation), [&](Entry& e) { e.locale = locale; });
    };
    const std::string bad_language = "Parser error: The given language subtag is invalid";
    expect_cases({
        {"empty", {with_locale("")}, {"file 1 ( Hyphenation):  is not a BCP 47 locale: " + bad_language}},
        {"x", {with_locale("x")}, {"file 1 (x Hyphenation): x is not a BCP 47 locale: " + bad_language}},
        {"EN is no English", {with_locale("EN")}, {"file 1 (EN Hyphenation): EN: write it as en"}},
        {"en", {with_locale("en")}, {"file 1 (en Hyphenation): English is embedded, not a pack"}},
        {"en-gb", {with_locale("en-gb")}, {"file 1 (en-gb Hyphenation): English is embedded, not a pack"}},
        {"en_GB is no English",
         {with_locale("en_GB")},
         {"file 1 (en_GB Hyphenation): en_GB: write it as en-gb"}},
        {"eng", {with_locale("eng")}, {}},
    });
}

// The full-commit rule accepts either case, while the pinned-URL rule compares the commit with the
// URL text, so the two fail independently as the cases show. Size bounds are inclusive, 1 to
// 67108864 (64 MiB), and UINT64_MAX is printed in full.
TEST(EntryRules, CommitUrlDigestAndSize) {
    const std::string upper = "0123456789ABCDEF0123456789ABCDEF01234567";
    const std::string short_commit = fixture::commit.substr(0, 39);
    const std::string l = "file 1 (nl SpellingAff): ";
    const auto aff = [](const std::function<void(Entry&)>& change) {
        return changed(entry("nl", Kind::SpellingAff), change);
    };
    expect_cases({
        {"upper-case commit pinned alike",
         {aff([&](Entry& e) {
             e.commit = upper;
             // A pinned URL is raw_file_prefix, then owner, repo, the commit as written and the
             // path.
             e.url = std::string(raw_file_prefix) + "o/r/" + upper + "/x.aff";
         })},
         {}},
        {"upper-case commit, lower-case URL",
         {aff([&](Entry& e) { e.commit = upper; })},
         {l + "url is not pinned to commit " + upper}},
        {"39 digits: the URL rule still compares them",
         {aff([&](Entry& e) { e.commit = short_commit; })},
         {l + "commit must be a full 40-digit sha", l + "url is not pinned to commit " + short_commit}},
        {"39 digits in both",
         {aff([&](Entry& e) {
             e.commit = short_commit;
             e.url = std::string(raw_file_prefix) + "o/r/" + short_commit + "/x.aff";
         })},
         {l + "commit must be a full 40-digit sha"}},
        {"commit with g",
         {aff([](Entry& e) {
             // Only the first character changes, so the length stays 40 and 'g' alone fails the
             // hex test, while the URL built by fixture::url no longer matches the commit.
             e.commit[0] = 'g';
             e.url = fixture::url("x");
         })},
         {l + "commit must be a full 40-digit sha",
          l + "url is not pinned to commit g123456789abcdef0123456789abcdef01234567"}},
        {"upper-case digest",
         {aff([](Entry& e) { e.sha256[0] = 'E'; })},
         {l + "sha256 must be 64 lowercase hex digits"}},
        {"63-digit digest",
         {aff([](Entry& e) { e.sha256.pop_back(); })},
         {l + "sha256 must be 64 lowercase hex digits"}},
        {"size 1", {aff([](Entry& e) { e.size = 1; })}, {}},
        {"size 64 MiB", {aff([](Entry& e) { e.size = 67108864; })}, {}},
        {"size 64 MiB + 1",
         {aff([](Entry& e) { e.size = 67108865; })},
         {l + "size 67108865 is outside 1..=67108864"}},
        {"largest size",
         {aff([](Entry& e) { e.size = UINT64_MAX; })},
         {l + "size 18446744073709551615 is outside 1..=67108864"}},
    });
}

// Classes rank Embeddable, Download-only, Excluded from least to most restricted: a class below
// the licence's best is refused, and one above needs a non-blank note unless the entry is a
// licence. Blank covers tabs and U+3000, and a licence that cannot be judged gives only the memo's
// message, with no class line.
TEST(EntryRules, LicenceAndClass) {
    const auto with = [](Kind kind, std::string licence, Class cls, std::optional<std::string> note = {}) {
        return changed(entry("nl", kind), [&](Entry& e) {
            e.licence = licence;
            e.class_ = cls;
            e.note = note;
        });
    };
    const std::string dic = "file 1 (nl SpellingDic): ";
    const std::string lic = "file 1 (nl Licence): ";
    expect_cases({
        {"blank licence", {with(Kind::SpellingDic, " \t\u3000", Class::Excluded)}, {dic + "no licence"}},
        {"empty licence", {with(Kind::SpellingDic, "", Class::Embeddable)}, {dic + "no licence"}},
        {"unparsable licence, no class line",
         {with(Kind::SpellingDic, "MIT OR foo", Class::Excluded)},
         {dic + "MIT OR foo: MIT OR foo\n       ^^^ unknown term"}},
        {"WITH",
         {with(Kind::SpellingDic, "GPL-2.0-or-later WITH Classpath-exception-2.0", Class::DownloadOnly)},
         {dic + "GPL-2.0-or-later WITH Classpath-exception-2.0: WITH exceptions are not allowed"}},
        {"less restrictive than allowed",
         {with(Kind::SpellingDic, "GPL-3.0-only", Class::Embeddable)},
         {dic + "class Embeddable but GPL-3.0-only is at best Download-only"}},
        {"less restrictive, licence entry too",
         {with(Kind::Licence, "MIT AND CC-BY-NC-SA-4.0", Class::DownloadOnly)},
         {lic + "class Download-only but MIT AND CC-BY-NC-SA-4.0 is at best Excluded"}},
        {"expression quoted as written",
         {with(Kind::SpellingDic, "  GPL-3.0-only ", Class::Embeddable)},
         {dic + "class Embeddable but   GPL-3.0-only  is at best Download-only"}},
        {"more restrictive without note",
         {with(Kind::SpellingDic, "MIT OR GPL-3.0-only", Class::Excluded)},
         {dic +
          "class Excluded is more restricted than MIT OR GPL-3.0-only needs: quote the evidence in `note`"}},
        {"more restrictive with a blank note",
         {with(Kind::SpellingDic, "MIT", Class::DownloadOnly, " \n")},
         {dic + "class Download-only is more restricted than MIT needs: quote the evidence in `note`"}},
        {"more restrictive with a note",
         {with(Kind::SpellingDic, "MIT", Class::DownloadOnly, "upstream says so")},
         {}},
        {"licence entry more restrictive needs no note", {with(Kind::Licence, "MIT", Class::Excluded)}, {}},
        {"equal", {with(Kind::SpellingDic, "MIT AND GPL-3.0-only", Class::DownloadOnly)}, {}},
    });
}

// The first entry with a key is registered and each later one is flagged. Licence keys are
// case-sensitive URL segments, so b/copying passes, and a Hyphenation entry ending in COPYING is
// keyed by its kind name. URLs ending in / give an empty segment, which fails the URL and file
// name rules and still collides as "LICENCES/".
TEST(EntryRules, Duplicates) {
    const std::string dup_dic = ": duplicate SpellingDic for nl";
    expect_cases({
        {"three spelling-dic entries",
         {entry("nl", Kind::SpellingDic), entry("nl", Kind::SpellingDic), entry("nl", Kind::SpellingDic)},
         {"file 2 (nl SpellingDic)" + dup_dic, "file 3 (nl SpellingDic)" + dup_dic}},
        {"other locales never collide",
         {entry("nl", Kind::SpellingDic), entry("nl-be", Kind::SpellingDic), entry("de", Kind::SpellingDic)},
         {}},
        {"licence entries by last URL segment",
         {entry("nl", Kind::Licence, "a/COPYING"), entry("nl", Kind::Licence, "b/COPYING"),
          entry("nl", Kind::Licence, "b/copying"), entry("nl", Kind::Hyphenation, "COPYING")},
         {"file 2 (nl Licence): duplicate LICENCES/COPYING for nl"}},
        {"licence entry ending in /",
         {changed(entry("nl", Kind::Licence), [](Entry& e) { e.url = fixture::url("nl/"); }),
          changed(entry("nl", Kind::Licence), [](Entry& e) { e.url = fixture::url("de/"); })},
         {"file 1 (nl Licence): url must be <owner>/<repo>/<commit>/<path> with no empty or dot segments",
          "file 1 (nl Licence): licence file name must be [A-Za-z0-9._-], not starting with '.'",
          "file 2 (nl Licence): url must be <owner>/<repo>/<commit>/<path> with no empty or dot segments",
          "file 2 (nl Licence): duplicate LICENCES/ for nl",
          "file 2 (nl Licence): licence file name must be [A-Za-z0-9._-], not starting with '.'"}},
    });
}

// The file name rule applies only to licence entries, so a spelling file named con.aff passes.
TEST(EntryRules, LicenceFileNameOnlyForLicenceEntries) {
    expect_cases({
        {"licence",
         {entry("nl", Kind::Licence, ".hidden")},
         {"file 1 (nl Licence): licence file name must be [A-Za-z0-9._-], not starting with '.'"}},
        {"spelling", {entry("nl", Kind::SpellingAff, "con.aff")}, {}},
    });
}

}  // namespace
