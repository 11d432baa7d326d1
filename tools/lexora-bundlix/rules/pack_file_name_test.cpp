/*
 * Tests pack_file_name for each kind, and for licence URLs that end in a slash, have no slash or
 * are empty.
 */
#include "rules/pack_file_name.hpp"

#include <gtest/gtest.h>

namespace {

using lexora::Entry;
using lexora::Kind;

TEST(PackFileName, ByKindAndLastUrlSegment) {
    const struct {
        Kind kind;
        std::string url;
        std::string name;
    } cases[] = {
        {Kind::SpellingAff, "https://h/o/r/c/nl.aff", "spelling.aff"},
        {Kind::SpellingDic, "https://h/o/r/c/nl.dic", "spelling.dic"},
        {Kind::Hyphenation, "https://h/o/r/c/hyph_nl.dic", "hyphenation.pat"},
        {Kind::Licence, "https://h/o/r/c/nl/COPYING.txt", "LICENCES/COPYING.txt"},
        {Kind::Licence, "https://h/o/r/c/nl/", "LICENCES/"},
        {Kind::Licence, "no-slash-at-all", "LICENCES/no-slash-at-all"},
        {Kind::Licence, "", "LICENCES/"},
    };
    // Only kind and url are set on a default Entry. A trailing slash or an empty URL leaves just
    // "LICENCES/", and a URL with no slash is used whole.
    for (const auto& c : cases) {
        Entry entry;
        entry.kind = c.kind;
        entry.url = c.url;
        EXPECT_EQ(lexora::pack_file_name(entry), c.name) << c.url;
    }
}

}  // namespace
