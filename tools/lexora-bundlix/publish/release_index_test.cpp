// index.json: the record of each pack and the exact text of the file.
#include "publish/release_index.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "publish/write_pack.hpp"
#include "tests/check_fixture.hpp"
#include "tests/view_fixture.hpp"

namespace lexora {
namespace {

using fixture::entry;

// Two digest texts of 64 characters, one a single repeated letter and one of mixed hex digits; the
// index writes them unchanged.
const std::string digest_a(64, 'a');
const std::string digest_b = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// A default index: format is 1 from the struct's default and there are no packs, so packs is
// written as an empty array on one line; with the final line feed that makes five lines.
TEST(ReleaseIndex, EmptyIndexIsFiveLines) {
    ReleaseIndex index;
    index.release = "2024.06";
    EXPECT_EQ(serialize_release_index(index),
              "{\n"
              "  \"format\": 1,\n"
              "  \"release\": \"2024.06\",\n"
              "  \"packs\": []\n"
              "}\n");
}

// The first pack's size is 2^32, one past what 32 bits hold, so it must print in full. The second
// pack has no source, so its last key is hyphenation and no "source" key appears for it.
TEST(ReleaseIndex, TwoPacksTheSecondWithoutSource) {
    ReleaseIndex index;
    index.release = "2024.06";
    index.packs.push_back({.locale = "de",
                           .name = "Deutsch",
                           .version = "v7",
                           .url = "https://example.org/r/de.tar.zst",
                           .sha256 = digest_a,
                           .size = 4294967296,  // past 32 bits
                           .licence = "GPL-3.0-only AND MIT",
                           .class_ = "Download-only",
                           .spelling = false,
                           .hyphenation = true,
                           .source = "https://github.com/o/r/tree/c/de"});
    index.packs.push_back({.locale = "nl",
                           .name = "Nederlands",
                           .version = "v7",
                           .url = "https://example.org/r/nl.tar.zst",
                           .sha256 = digest_b,
                           .size = 0,
                           .licence = "MIT",
                           .class_ = "Embeddable",
                           .spelling = true,
                           .hyphenation = false,
                           .source = std::nullopt});
    // Two spaces of indentation per level, keys in field order, and a comma after every pack but
    // the last.
    EXPECT_EQ(serialize_release_index(index), R"({
  "format": 1,
  "release": "2024.06",
  "packs": [
    {
      "locale": "de",
      "name": "Deutsch",
      "version": "v7",
      "url": "https://example.org/r/de.tar.zst",
      "sha256": ")" + digest_a + R"(",
      "size": 4294967296,
      "licence": "GPL-3.0-only AND MIT",
      "class": "Download-only",
      "spelling": false,
      "hyphenation": true,
      "source": "https://github.com/o/r/tree/c/de"
    },
    {
      "locale": "nl",
      "name": "Nederlands",
      "version": "v7",
      "url": "https://example.org/r/nl.tar.zst",
      "sha256": ")" + digest_b + R"(",
      "size": 0,
      "licence": "MIT",
      "class": "Embeddable",
      "spelling": true,
      "hyphenation": false
    }
  ]
}
)");
}

TEST(ReleaseIndex, EscapesOnlyWhatJsonNeeds) {
    ReleaseIndex index;
    index.release = "say \"r1\"";
    // The NUL is appended separately because building a std::string from a character literal stops
    // at the first NUL.
    index.packs.push_back({.locale = "nl",
                           .name = std::string("q\" b\\ \b\t\n\f\r \x01\x1b\x1f") + '\0' +
                                   " /\x7f \xc3\xa9 \xe2\x82\xac",
                           .version = "v",
                           .url = "/nl.tar.zst",
                           .sha256 = digest_a,
                           .size = 1,
                           .licence = "MIT",
                           .class_ = "Embeddable",
                           .spelling = false,
                           .hyphenation = false,
                           .source = std::nullopt});
    EXPECT_EQ(serialize_release_index(index),
              "{\n"
              "  \"format\": 1,\n"
              "  \"release\": \"say \\\"r1\\\"\",\n"
              "  \"packs\": [\n"
              "    {\n"
              "      \"locale\": \"nl\",\n"
              "      \"name\": \"q\\\" b\\\\ \\b\\t\\n\\f\\r \\u0001\\u001b\\u001f\\u0000"
              " /\x7f \xc3\xa9 \xe2\x82\xac\",\n"
              "      \"version\": \"v\",\n"
              "      \"url\": \"/nl.tar.zst\",\n"
              "      \"sha256\": \"" +
                  digest_a +
                  "\",\n"
                  "      \"size\": 1,\n"
                  "      \"licence\": \"MIT\",\n"
                  "      \"class\": \"Embeddable\",\n"
                  "      \"spelling\": false,\n"
                  "      \"hyphenation\": false\n"
                  "    }\n"
                  "  ]\n"
                  "}\n");
}

// Returns the entry with its name set or cleared; an empty name is kept distinct from no name.
Entry named(Entry e, std::optional<std::string> name) {
    e.name = std::move(name);
    return e;
}

// pack.meta is filled in by hand, so each copied field can be checked against its source. url is
// the base URL plus "nl.tar.zst", sha256 and size come from the three bytes of pack.bytes,
// spelling is true because nl has a spelling-dic entry, and hyphenation is false because it has no
// hyphenation entry.
TEST(ReleaseIndex, PackRecordFieldsComeFromThePackAndTheLocale) {
    const std::vector<Entry> entries = {entry("nl", Kind::SpellingAff), entry("nl", Kind::SpellingDic),
                                        entry("nl", Kind::Licence)};
    RuleMemo memo;
    const LocaleView view = fixture::view_of(entries, "nl", memo);
    WrittenPack pack;
    pack.bytes = "abc";
    pack.meta = {.locale = "nl", .name = "Nederlands", .licence = "MIT AND (A OR B)", .class_ = "Download-only",
                 .version = "v7", .upstream = "https://github.com/o/r/tree/c/nl", .licence_texts = {}, .source = {}};
    const PackRecord record = make_pack_record(view, pack, "https://example.org/r/");
    EXPECT_EQ(record.locale, "nl");
    EXPECT_EQ(record.name, "Nederlands");
    EXPECT_EQ(record.version, "v7");
    EXPECT_EQ(record.url, "https://example.org/r/nl.tar.zst");
    // The expected digest of pack.bytes, in lower-case hex.
    EXPECT_EQ(record.sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(record.size, 3u);
    EXPECT_EQ(record.licence, "MIT AND (A OR B)");
    EXPECT_EQ(record.class_, "Download-only");
    EXPECT_TRUE(record.spelling);
    EXPECT_FALSE(record.hyphenation);
    EXPECT_EQ(record.source, "https://github.com/o/r/tree/c/nl");
}

// Here the pack comes from write_pack over every entry of the view, so name, licence, class and
// source follow from the entries instead of being set by hand.
TEST(ReleaseIndex, PackRecordDescribesTheLocale) {
    // A licence entry that differs from the fixture in both its licence text and its class; the
    // second row expects this one Download-only entry to make the whole pack Download-only.
    const Entry gpl_licence = fixture::changed(entry("nl", Kind::Licence), [](Entry& e) {
        e.licence = "GPL-3.0-only";
        e.class_ = Class::DownloadOnly;
    });
    // Only the URL changes, moving the file off the fixture's host; the last row expects the pack
    // then to have no upstream link.
    const Entry off_host = fixture::changed(entry("nl", Kind::Hyphenation), [](Entry& e) {
        e.url = "https://example.org/nl/hyph_nl.dic";
    });
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::string name, licence, class_;
        bool spelling, hyphenation;
        std::optional<std::string> source;
    };
    // The upstream link expected for nl, built from the fixture's commit.
    const std::string nl_source = "https://github.com/LibreOffice/dictionaries/tree/" + fixture::commit + "/nl";
    // The name comes from the first named nl entry in file order, so in the empty-name row "" wins
    // over a later "Nederlands". spelling needs a spelling-dic entry: an affix alone gives false.
    const std::vector<Case> cases = {
        // nl-be's entries come first and carry a name, so they must be told apart from nl's.
        {"another locale's entries do not count",
         {named(entry("nl-be", Kind::Hyphenation), "Vlaams"), entry("nl", Kind::SpellingAff),
          named(entry("nl", Kind::SpellingDic), "Nederlands"), named(entry("nl", Kind::Licence), "Other"),
          entry("nl-be", Kind::Licence)},
         "Nederlands", "MIT", "Embeddable", true, false, nl_source},
        {"one Download-only licence entry among Embeddable ones",
         {entry("nl", Kind::SpellingAff), entry("nl", Kind::SpellingDic), gpl_licence},
         "nl", "MIT AND GPL-3.0-only", "Download-only", true, false, nl_source},
        {"hyphenation only",
         {entry("nl", Kind::Hyphenation), entry("nl", Kind::Licence)},
         "nl", "MIT", "Embeddable", false, true, nl_source},
        {"a spelling-aff alone is no spelling",
         {entry("nl", Kind::SpellingAff), entry("nl", Kind::Licence)},
         "nl", "MIT", "Embeddable", false, false, nl_source},
        {"spelling and hyphenation",
         {entry("nl", Kind::Hyphenation), entry("nl", Kind::SpellingDic), entry("nl", Kind::Licence)},
         "nl", "MIT", "Embeddable", true, true, nl_source},
        {"an empty name is the first name",
         {entry("nl", Kind::Hyphenation), named(entry("nl", Kind::Licence), ""),
          named(entry("nl", Kind::Licence, "README"), "Nederlands")},
         "", "MIT", "Embeddable", false, true, nl_source},
        {"no upstream link off the raw-file host",
         {off_host, named(entry("nl", Kind::Licence), "Nederlands")},
         "Nederlands", "MIT", "Embeddable", false, true, std::nullopt},
    };
    // One licence text, for MIT, offered to write_pack in every row.
    const std::map<std::string, std::string> licences = {{"MIT", "MIT License\n"}};
    for (const Case& c : cases) {
        // The pack of the locale's files as the build fetches them: every entry of it, in file order.
        RuleMemo memo;
        const LocaleView view = fixture::view_of(c.entries, "nl", memo);
        std::vector<FetchedFile> files;
        // FetchedFile keeps a reference to its entry, which lives in the row's entry list for the
        // whole iteration; each file's content is derived from its URL.
        for (const Entry* e : view.entries) files.push_back({*e, "content of " + e->url});
        const auto pack = write_pack(view, files, licences, "v");
        // ASSERT stops the row if write_pack fails and prints its error, so make_pack_record never
        // sees an empty result.
        ASSERT_TRUE(pack) << c.what << ": " << pack.error();

        // The base URL is "/" because url is not compared here.
        const PackRecord r = make_pack_record(view, *pack, "/");
        EXPECT_EQ(r.name, c.name) << c.what;
        EXPECT_EQ(r.licence, c.licence) << c.what;
        EXPECT_EQ(r.class_, c.class_) << c.what;
        EXPECT_EQ(r.spelling, c.spelling) << c.what;
        EXPECT_EQ(r.hyphenation, c.hyphenation) << c.what;
        EXPECT_EQ(r.source, c.source) << c.what;
    }
}

}  // namespace
}  // namespace lexora
