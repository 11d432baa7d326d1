/*
 * Checks the exact text of pack.toml: root key order, the upstream line left out when there is no
 * link, the one-line licence_texts array, a blank line before each [[source]] table and "source =
 * []" when there are none. Expected texts are raw string literals compared whole, so any change of
 * spacing, quoting or order fails. One test reads the output back with the project's TOML parser,
 * to show that the string forms chosen for values with quotes or backslashes still parse to the
 * original values.
 */
#include "publish/pack_toml.hpp"

#include <gtest/gtest.h>

#include <string>

#include "toml/parser.hpp"

namespace {

using lexora::PackMeta;
using lexora::SourceFile;

// Constant commit and digest texts of fixed length, copied unchanged into the expected output.
constexpr std::string_view commit = "0123456789abcdef0123456789abcdef01234567";
constexpr std::string_view sha_aff = "1111111111111111111111111111111111111111111111111111111111111111";
constexpr std::string_view sha_dic = "2222222222222222222222222222222222222222222222222222222222222222";
constexpr std::string_view sha_copying = "3333333333333333333333333333333333333333333333333333333333333333";

// The pack of a typical locale: affix, dictionary and licence entry, one standard licence text.
PackMeta dutch() {
    // Three source files, so the expected text shows a blank line before every [[source]] table,
    // not only the first.
    return PackMeta{
        .locale = "nl",
        .name = "Nederlands",
        .licence = "MPL-2.0 AND LicenseRef-OpenTaal",
        .class_ = "Embeddable",
        .version = "2025.3.0",
        .upstream = "https://github.com/LibreOffice/dictionaries/tree/0123456789abcdef0123456789abcdef01234567/nl",
        .licence_texts = {"MPL-2.0.txt"},
        .source =
            {
                {"spelling.aff",
                 "https://raw.githubusercontent.com/LibreOffice/dictionaries/"
                 "0123456789abcdef0123456789abcdef01234567/nl/nl.aff",
                 commit, sha_aff, "MPL-2.0", "Embeddable"},
                {"spelling.dic",
                 "https://raw.githubusercontent.com/LibreOffice/dictionaries/"
                 "0123456789abcdef0123456789abcdef01234567/nl/nl.dic",
                 commit, sha_dic, "MPL-2.0", "Embeddable"},
                {"LICENCES/COPYING",
                 "https://raw.githubusercontent.com/LibreOffice/dictionaries/"
                 "0123456789abcdef0123456789abcdef01234567/nl/COPYING",
                 commit, sha_copying, "LicenseRef-OpenTaal", "Embeddable"},
            },
    };
}

// The whole file is compared, including the single line feed after the last table's class line.
TEST(PackToml, TypicalLocale) {
    EXPECT_EQ(lexora::serialize_pack_meta(dutch()),
              R"(locale = "nl"
name = "Nederlands"
licence = "MPL-2.0 AND LicenseRef-OpenTaal"
class = "Embeddable"
version = "2025.3.0"
upstream = "https://github.com/LibreOffice/dictionaries/tree/0123456789abcdef0123456789abcdef01234567/nl"
licence_texts = ["MPL-2.0.txt"]

[[source]]
file = "spelling.aff"
url = "https://raw.githubusercontent.com/LibreOffice/dictionaries/0123456789abcdef0123456789abcdef01234567/nl/nl.aff"
commit = "0123456789abcdef0123456789abcdef01234567"
sha256 = "1111111111111111111111111111111111111111111111111111111111111111"
licence = "MPL-2.0"
class = "Embeddable"

[[source]]
file = "spelling.dic"
url = "https://raw.githubusercontent.com/LibreOffice/dictionaries/0123456789abcdef0123456789abcdef01234567/nl/nl.dic"
commit = "0123456789abcdef0123456789abcdef01234567"
sha256 = "2222222222222222222222222222222222222222222222222222222222222222"
licence = "MPL-2.0"
class = "Embeddable"

[[source]]
file = "LICENCES/COPYING"
url = "https://raw.githubusercontent.com/LibreOffice/dictionaries/0123456789abcdef0123456789abcdef01234567/nl/COPYING"
commit = "0123456789abcdef0123456789abcdef01234567"
sha256 = "3333333333333333333333333333333333333333333333333333333333333333"
licence = "LicenseRef-OpenTaal"
class = "Embeddable"
)");
}

TEST(PackToml, RootWithoutUpstreamOrSources) {
    // Starts from dutch() and changes three fields: without upstream its line disappears, two
    // licence texts are separated by a comma and a space, and resize(1) keeps only the affix
    // source table.
    PackMeta without_link = dutch();
    without_link.upstream.reset();
    without_link.licence_texts = {"MPL-2.0.txt", "LGPL-2.1-only.txt"};
    without_link.source.resize(1);
    EXPECT_EQ(lexora::serialize_pack_meta(without_link),
              R"(locale = "nl"
name = "Nederlands"
licence = "MPL-2.0 AND LicenseRef-OpenTaal"
class = "Embeddable"
version = "2025.3.0"
licence_texts = ["MPL-2.0.txt", "LGPL-2.1-only.txt"]

[[source]]
file = "spelling.aff"
url = "https://raw.githubusercontent.com/LibreOffice/dictionaries/0123456789abcdef0123456789abcdef01234567/nl/nl.aff"
commit = "0123456789abcdef0123456789abcdef01234567"
sha256 = "1111111111111111111111111111111111111111111111111111111111111111"
licence = "MPL-2.0"
class = "Embeddable"
)");

    // Every list empty and no upstream: licence_texts is written as [], "source = []" ends the
    // root table, and empty strings still get their key lines.
    const PackMeta empty{
        .locale = "xx",
        .name = "",
        .licence = "",
        .class_ = "Download-only",
        .version = "1",
        .upstream = std::nullopt,
        .licence_texts = {},
        .source = {},
    };
    EXPECT_EQ(lexora::serialize_pack_meta(empty),
              R"(locale = "xx"
name = ""
licence = ""
class = "Download-only"
version = "1"
licence_texts = []
source = []
)");
}

// Values that need quoting are checked line by line: a name with both kinds of quote, a file name
// with a backslash and a licence with double quotes. The expected lines show the forms
// append_string chose for each: a triple-quoted basic string, and single-quoted literals for the
// other two.
TEST(PackToml, ValuesTakeTheirStringForm) {
    PackMeta meta = dutch();
    meta.name = R"(Frysk "West" 'Fryslân')";
    meta.licence_texts = {R"(odd\name.txt)", "plain.txt"};
    meta.source.resize(1);
    meta.source[0].licence = R"(say "MIT")";
    const std::string text = lexora::serialize_pack_meta(meta);
    // Each searched text starts and ends with a line feed so it matches a whole line; for licence
    // this tells the source table's line from the root one.
    EXPECT_NE(text.find("\nname = \"\"\"Frysk \"West\" 'Fryslân'\"\"\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlicence_texts = ['odd\\name.txt', \"plain.txt\"]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlicence = 'say \"MIT\"'\n"), std::string::npos) << text;

    // And the project's TOML reader reads the values back.
    const auto parsed = lexora::toml::parse(text);
    // ASSERT stops the test before a failed parse result is dereferenced; the parser's message and
    // the written text are printed.
    ASSERT_TRUE(parsed) << parsed.error().message << "\n" << text;
    const auto* name = parsed->table()->find("name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name->value.string(), meta.name);
    const auto* texts = parsed->table()->find("licence_texts");
    ASSERT_NE(texts, nullptr);
    ASSERT_EQ(texts->value.array()->items.size(), 2u);
    EXPECT_EQ(*texts->value.array()->items[0].string(), meta.licence_texts[0]);
    // source reads back as an array holding one table, the single [[source]] table written above.
    const auto* source = parsed->table()->find("source");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->value.array()->items.size(), 1u);
    const auto* licence = source->value.array()->items[0].table()->find("licence");
    ASSERT_NE(licence, nullptr);
    EXPECT_EQ(*licence->value.string(), meta.source[0].licence);
}

TEST(PackToml, SourceFileAppendsOneTable) {
    // Text already in the buffer is kept, and the table follows it directly with no blank line
    // before the header.
    std::string out = "x = 1\n";
    lexora::serialize_source_file(dutch().source[1], out);
    EXPECT_EQ(out, R"(x = 1
[[source]]
file = "spelling.dic"
url = "https://raw.githubusercontent.com/LibreOffice/dictionaries/0123456789abcdef0123456789abcdef01234567/nl/nl.dic"
commit = "0123456789abcdef0123456789abcdef01234567"
sha256 = "2222222222222222222222222222222222222222222222222222222222222222"
licence = "MPL-2.0"
class = "Embeddable"
)");
}

}  // namespace
