/*
 * Tests how a pack's licence is built from a locale's entries: which distinct licence texts are
 * kept, in what order, and when a part is wrapped in parentheses before the parts are joined with
 * " AND ". Entries come from the shared fixture with only their licence overridden. Each lookup
 * builds the locale's view over the whole entry list through the fixture's view_of, so entries of
 * other locales are present and must be ignored. parenthesize_or_parts is also tested on its own,
 * with part counts of zero, one and more.
 */
#include "publish/pack_licence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/check_fixture.hpp"
#include "tests/view_fixture.hpp"

namespace {

using lexora::Entry;
using lexora::Kind;
using lexora::RuleMemo;
namespace fixture = lexora::fixture;

// A fixture entry for the locale and kind whose licence text is replaced; every other field stays
// as the fixture makes it.
Entry licensed(std::string locale, Kind kind, std::string licence) {
    Entry e = fixture::entry(std::move(locale), kind);
    e.licence = std::move(licence);
    return e;
}

// The pack licence of the locale's entries among the manifest's.
std::string pack_licence_of(const std::vector<Entry>& entries, std::string_view locale) {
    // A fresh memo for each call, so no lookup shares one with another.
    RuleMemo memo;
    return lexora::pack_licence(fixture::view_of(entries, locale, memo));
}

// Each row's licences go to entries of nl in order. For {"MIT", "GPL-2.0-only OR MPL-2.0", "MIT"}
// the second MIT is dropped as a repeat, leaving two parts; the second holds " OR ", so the result
// is "MIT AND (GPL-2.0-only OR MPL-2.0)". With a single distinct part, as in the third row,
// nothing is wrapped.
TEST(PackLicence, JoinsTheDistinctTextsInFirstMetOrder) {
    const struct {
        std::vector<std::string> licences;  // of the locale's entries: affix, dictionary, hyphenation, licence
        std::string expected;
    } cases[] = {
        {{"MIT", "MIT", "MIT"}, "MIT"},
        {{"MIT", "GPL-2.0-only OR MPL-2.0", "MIT"}, "MIT AND (GPL-2.0-only OR MPL-2.0)"},
        {{"GPL-2.0-only OR MPL-2.0", "GPL-2.0-only OR MPL-2.0"}, "GPL-2.0-only OR MPL-2.0"},
        {{"MIT", "LGPL-2.1-only OR MPL-2.0"}, "MIT AND (LGPL-2.1-only OR MPL-2.0)"},
        {{"LGPL-2.1-only OR MPL-2.0", "MIT"}, "(LGPL-2.1-only OR MPL-2.0) AND MIT"},
        {{"MPL-2.0", "MIT", "MPL-2.0", "GPL-3.0-only"}, "MPL-2.0 AND MIT AND GPL-3.0-only"},
        // The texts as written: blanks and letter case make another part.
        {{"MIT", "MIT "}, "MIT AND MIT "},
        {{"MIT", "mit"}, "MIT AND mit"},
        {{" MIT", "MIT"}, " MIT AND MIT"},
        // " OR " with one space each side is wrapped; so is an OR at the top of an expression written
        // otherwise, which AND would bind to its neighbour.
        {{"MIT", "GPL-2.0-only or MPL-2.0"}, "MIT AND (GPL-2.0-only or MPL-2.0)"},
        {{"MIT", "GPL-2.0-only\tOR MPL-2.0"}, "MIT AND (GPL-2.0-only\tOR MPL-2.0)"},
        {{"MIT", "MIT and (GPL-2.0-only or MPL-2.0)"}, "MIT AND MIT and (GPL-2.0-only or MPL-2.0)"},
        {{"MIT", "GPL-2.0-only ORMPL-2.0"}, "MIT AND GPL-2.0-only ORMPL-2.0"},
        {{"MIT", "ORACLE OR"}, "MIT AND ORACLE OR"},
        {{"MIT", "(GPL-2.0-only OR MPL-2.0)"}, "MIT AND ((GPL-2.0-only OR MPL-2.0))"},
        {{"A OR B", "C OR D"}, "(A OR B) AND (C OR D)"},
        {{"MIT", "A AND B"}, "MIT AND A AND B"},
    };
    // Kinds cycle through this list by i % 4; no row has more than four licences, so within a row
    // each entry has its own kind.
    const Kind kinds[] = {Kind::SpellingAff, Kind::SpellingDic, Kind::Hyphenation, Kind::Licence};
    for (const auto& c : cases) {
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < c.licences.size(); ++i) {
            entries.push_back(licensed("nl", kinds[i % 4], c.licences[i]));
        }
        std::string shown;
        // Brackets around each licence make leading and trailing blanks visible in the failure
        // message, as in the " MIT" row.
        for (const std::string& licence : c.licences) shown += "[" + licence + "]";
        EXPECT_EQ(pack_licence_of(entries, "nl"), c.expected) << shown;
    }
}

// Only the asked locale's entries count, and the locale must match exactly: "EN-GB" and "fr" have
// no entries and give the empty string, as does an empty manifest. en-GB takes MPL-2.0 once
// although two of its entries carry it.
TEST(PackLicence, TakesEveryKindOfTheLocaleOnly) {
    const std::vector<Entry> entries = {
        licensed("de", Kind::SpellingAff, "GPL-3.0-only"),
        licensed("en-GB", Kind::SpellingDic, "MPL-2.0"),
        licensed("en", Kind::SpellingDic, "Apache-2.0"),
        licensed("en-GB", Kind::Licence, "LicenseRef-SCOWL"),
        licensed("de", Kind::Licence, "LicenseRef-Other"),
        licensed("en-GB", Kind::Hyphenation, "MPL-2.0"),
    };
    EXPECT_EQ(pack_licence_of(entries, "en-GB"), "MPL-2.0 AND LicenseRef-SCOWL");
    EXPECT_EQ(pack_licence_of(entries, "de"), "GPL-3.0-only AND LicenseRef-Other");
    EXPECT_EQ(pack_licence_of(entries, "en"), "Apache-2.0");
    EXPECT_EQ(pack_licence_of(entries, "EN-GB"), "");
    EXPECT_EQ(pack_licence_of(entries, "fr"), "");
    EXPECT_EQ(pack_licence_of({}, "nl"), "");

    // A lone part is never wrapped, even when it holds " OR ", because the count is one.
    const std::vector<Entry> only_licence = {licensed("nl", Kind::Licence, "A OR B")};
    EXPECT_EQ(pack_licence_of(only_licence, "nl"), "A OR B");
}

// The count decides first: with fewer than two parts nothing is wrapped. Among several, any part
// holding " OR " with one space on each side is wrapped, including a bare " OR " and "A  OR  B",
// and an already parenthesized part gets a second pair. Which other spellings of OR are wrapped is
// left to has_or_at_top, and the rows pin down its answers.
TEST(Parenthesize, WrapsAPartWithOrAmongSeveral) {
    const struct {
        std::string_view part;
        std::size_t count;
        std::string_view expected;
    } cases[] = {
        {"A OR B", 1, "A OR B"},
        {"A OR B", 0, "A OR B"},
        {"A OR B", 2, "(A OR B)"},
        {"A OR B OR C", 5, "(A OR B OR C)"},
        {"(A OR B)", 2, "((A OR B))"},
        {" OR ", 2, "( OR )"},
        {"MIT", 2, "MIT"},
        {"", 2, ""},
        {"A or B", 2, "A or B"},
        {"GPL-2.0-only or MPL-2.0", 2, "(GPL-2.0-only or MPL-2.0)"},
        {"GPL-2.0-only\tor\tMPL-2.0", 2, "(GPL-2.0-only\tor\tMPL-2.0)"},
        {"MIT and (GPL-2.0-only or MPL-2.0)", 2, "MIT and (GPL-2.0-only or MPL-2.0)"},
        {"A\tOR B", 2, "A\tOR B"},
        {"A OR\tB", 2, "A OR\tB"},
        {"A  OR  B", 2, "(A  OR  B)"},
        {"OR B", 2, "OR B"},
        {"A OR", 2, "A OR"},
    };
    // The part and its count are printed on failure.
    for (const auto& c : cases) {
        EXPECT_EQ(lexora::parenthesize_or_parts(c.part, c.count), c.expected) << c.part << " of " << c.count;
    }
}

}  // namespace
