// Which locales get a pack: the class of the whole locale, its content entries and the checks
// record that serves it.
#include "publish/is_published.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/check_fixture.hpp"
#include "tests/view_fixture.hpp"

namespace lexora {
namespace {

using fixture::entry;

// Returns a copy of the fixture entry with its class replaced, so one entry of a locale can be
// made Excluded or Download-only while its other entries keep the fixture's class.
Entry with_class(Entry e, Class cls) {
    e.class_ = cls;
    return e;
}

// A checks record with hidden set as asked; a hidden one also carries a reason text, while
// is_published reads only the hidden flag.
Checks record(bool hidden) {
    Checks checks;
    checks.hidden = hidden;
    if (hidden) checks.reason = "not ready";
    return checks;
}

// One row of the table: the label printed on failure, the manifest entries, the checks records
// keyed by locale, the locale asked about and the expected answer.
struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::map<std::string, Checks> checks;
    const char* locale;
    bool published;
};

// Portuguese in two forms, each with a spelling pair and a licence entry.
std::vector<Entry> portuguese() {
    return {entry("pt", Kind::SpellingAff),        entry("pt", Kind::SpellingDic),
            entry("pt", Kind::Licence),            entry("pt-br", Kind::SpellingAff),
            entry("pt-br", Kind::SpellingDic),     entry("pt-br", Kind::Licence)};
}

// Each row varies one input: whose checks record serves the locale, an Excluded or Download-only
// class on one of the locale's entries, whether the locale has any non-licence entry, and entries
// of other locales, which must not count.
TEST(IsPublished, FollowsClassContentAndChecksRecord) {
    // The last row asks for "de", which has no entries, so the answer is false even with a shown
    // record of its own: is_published returns false for a locale without content before any record
    // is looked up.
    const std::vector<Case> cases = {
        {"no checks record at all", portuguese(), {}, "pt-br", true},
        {"own record shown", portuguese(), {{"pt-br", record(false)}}, "pt-br", true},
        {"own record hidden", portuguese(), {{"pt-br", record(true)}}, "pt-br", false},
        {"language part's record hides the locale itself", portuguese(), {{"pt", record(true)}}, "pt", false},
        {"language part's record hides a region without a record", portuguese(), {{"pt", record(true)}},
         "pt-br", false},
        {"own shown record wins over the language part's hidden one", portuguese(),
         {{"pt", record(true)}, {"pt-br", record(false)}}, "pt-br", true},
        {"own hidden record wins over the language part's shown one", portuguese(),
         {{"pt", record(false)}, {"pt-br", record(true)}}, "pt-br", false},
        {"a region's record never serves the bare language", portuguese(), {{"pt-br", record(true)}}, "pt",
         true},
        {"the language part ends at the first hyphen",
         {entry("sr-latn-rs", Kind::Hyphenation), entry("sr-latn-rs", Kind::Licence)},
         {{"sr-latn", record(true)}},
         "sr-latn-rs",
         true},
        {"the language part of a three-part tag",
         {entry("sr-latn-rs", Kind::Hyphenation), entry("sr-latn-rs", Kind::Licence)},
         {{"sr", record(true)}},
         "sr-latn-rs",
         false},
        {"Excluded through the licence entry alone",
         {entry("nl", Kind::SpellingAff), entry("nl", Kind::SpellingDic),
          with_class(entry("nl", Kind::Licence), Class::Excluded)},
         {{"nl", record(false)}},
         "nl",
         false},
        {"Excluded through a content entry",
         {with_class(entry("nl", Kind::Hyphenation), Class::Excluded), entry("nl", Kind::Licence)},
         {},
         "nl",
         false},
        {"Download-only is published",
         {with_class(entry("nl", Kind::Hyphenation), Class::DownloadOnly), entry("nl", Kind::Licence)},
         {},
         "nl",
         true},
        {"a spelling-aff alone is content",
         {entry("nl", Kind::SpellingAff), entry("nl", Kind::Licence)},
         {},
         "nl",
         true},
        {"licence entries only", {entry("nl", Kind::Licence), entry("nl", Kind::Licence, "README")}, {}, "nl",
         false},
        {"licence only, with a shown record", {entry("nl", Kind::Licence)}, {{"nl", record(false)}}, "nl", false},
        {"another locale's content does not count",
         {entry("nl", Kind::Licence), entry("nl-be", Kind::Hyphenation), entry("nl-be", Kind::Licence)},
         {},
         "nl",
         false},
        {"another locale's Excluded entry does not count",
         {entry("nl", Kind::Hyphenation), entry("nl", Kind::Licence),
          with_class(entry("nl-be", Kind::Hyphenation), Class::Excluded)},
         {},
         "nl",
         true},
        {"not in the manifest", portuguese(), {{"de", record(false)}}, "de", false},
    };
    RuleMemo memo;
    for (const Case& c : cases) {
        // The row's label is streamed into the failure message, so a mismatch names its case
        // rather than a loop index.
        EXPECT_EQ(is_published(fixture::view_of(c.entries, c.locale, memo), c.checks), c.published) << c.what;
    }
}

}  // namespace
}  // namespace lexora
