/*
 * Tests upstream_url through views the fixtures build from lists of entries. A table of URLs
 * covers the single-entry case. A mixed manifest shows that other locales' entries are skipped,
 * licence entries are passed over, and the first remaining entry alone decides.
 */
#include "publish/upstream_url.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rules/raw_file_prefix.hpp"
#include "tests/check_fixture.hpp"
#include "tests/view_fixture.hpp"

namespace {

using lexora::Entry;
using lexora::Kind;
using lexora::RuleMemo;
namespace fixture = lexora::fixture;

// The prefix and base are held as strings so the cases can be built with "+".
const std::string prefix(lexora::raw_file_prefix);
const std::string web(lexora::web_base);

// Builds an entry of the given locale and kind through the fixture, then replaces only its URL, so
// each case differs in that one field.
Entry at(std::string locale, Kind kind, std::string url) {
    Entry e = fixture::entry(std::move(locale), kind);
    e.url = std::move(url);
    return e;
}

// The upstream link of the locale's entries among the manifest's.
std::optional<std::string> upstream_url_of(const std::vector<Entry>& entries, std::string_view locale) {
    RuleMemo memo;
    return lexora::upstream_url(fixture::view_of(entries, locale, memo));
}

TEST(UpstreamUrl, FromTheRawFileUrl) {
    // Each case traces the split: prefix + "o/r/c/a//f" gives the pieces o, r, c, a, "" and f. The
    // last piece is dropped and the empty one kept, so the link ends in "/a/".
    const struct {
        std::string url;
        std::optional<std::string> link;
    } cases[] = {
        {prefix + "o/r/c/f.dic", web + "/o/r/tree/c"},
        {prefix + "o/r/c/a/f.dic", web + "/o/r/tree/c/a"},
        {prefix + "o/r/c/a/b/f.dic", web + "/o/r/tree/c/a/b"},
        {prefix + "o/r/c/", web + "/o/r/tree/c"},
        {prefix + "o/r/c/a/", web + "/o/r/tree/c/a"},
        {prefix + "o//c/f", web + "/o//tree/c"},
        {prefix + "o/r/c/a//f", web + "/o/r/tree/c/a/"},
        {prefix + "///", web + "///tree/"},
        {"https://raw.githubusercontent.com/LibreOffice/dictionaries/abc123/nl/nl.dic",
         "https://github.com/LibreOffice/dictionaries/tree/abc123/nl"},
        // Fewer than four pieces.
        {prefix + "o/r/c", std::nullopt},
        {prefix + "o/r", std::nullopt},
        {prefix, std::nullopt},
        {prefix + "//", std::nullopt},
        // Not the raw-file host.
        {"https://github.com/o/r/c/f.dic", std::nullopt},
        {"http://raw.githubusercontent.com/o/r/c/f.dic", std::nullopt},
        {"https://RAW.githubusercontent.com/o/r/c/f.dic", std::nullopt},
        {"https://raw.githubusercontent.com", std::nullopt},
        {"", std::nullopt},
    };
    // Each URL sits alone in a one-entry manifest for "nl", so the first-entry rule plays no part
    // in this table.
    for (const auto& c : cases) {
        const std::vector<Entry> entries = {at("nl", Kind::SpellingDic, c.url)};
        EXPECT_EQ(upstream_url_of(entries, "nl"), c.link) << c.url;
    }
}

TEST(UpstreamUrl, OnlyTheFirstNonLicenceEntryOfTheLocaleCounts) {
    const std::vector<Entry> entries = {
        at("de", Kind::SpellingAff, prefix + "de/r/c/de.aff"),
        at("nl", Kind::Licence, prefix + "lic/r/c/COPYING"),
        at("nl", Kind::SpellingAff, prefix + "nl/r/c1/nl.aff"),
        at("nl", Kind::SpellingDic, prefix + "nl/r/c2/nl.dic"),
        at("fr", Kind::Licence, prefix + "fr/r/c/COPYING"),
        at("fr", Kind::Hyphenation, "https://example.org/fr/r/c/hyph_fr.dic"),
        at("fr", Kind::SpellingDic, prefix + "fr/r/c/fr.dic"),
        at("pt", Kind::SpellingAff, prefix + "pt/r/c"),
        at("pt", Kind::SpellingDic, prefix + "pt/r/c/pt.dic"),
        at("sv", Kind::Licence, prefix + "sv/r/c/COPYING"),
    };
    // For "nl" the licence entry is passed over, and the affix entry with commit c1 wins over the
    // dictionary's c2.
    EXPECT_EQ(upstream_url_of(entries, "nl"), web + "/nl/r/tree/c1");
    EXPECT_EQ(upstream_url_of(entries, "de"), web + "/de/r/tree/c");
    // The first entry decides, even when a later one would give a link.
    EXPECT_EQ(upstream_url_of(entries, "fr"), std::nullopt);
    // The first "pt" entry, "pt/r/c", has only three pieces, so the result is nothing, even though
    // the dictionary after it is complete.
    EXPECT_EQ(upstream_url_of(entries, "pt"), std::nullopt);
    // Only a licence entry, or none at all.
    EXPECT_EQ(upstream_url_of(entries, "sv"), std::nullopt);
    EXPECT_EQ(upstream_url_of(entries, "it"), std::nullopt);
    EXPECT_EQ(upstream_url_of({}, "nl"), std::nullopt);
}

}  // namespace
