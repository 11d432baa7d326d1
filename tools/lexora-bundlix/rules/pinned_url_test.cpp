/*
 * Tests check_pinned_url with URLs that pass, then one case per failing step. It shows which
 * message wins when more than one step would fail.
 */
#include "rules/pinned_url.hpp"

#include <gtest/gtest.h>

#include "rules/raw_file_prefix.hpp"

namespace {

using lexora::check_pinned_url;

const std::string commit = "0123456789abcdef0123456789abcdef01234567";
const std::string prefix(lexora::raw_file_prefix);

// The expected text spells out raw_file_prefix, so it must follow any change to that constant.
constexpr std::string_view not_raw = "url must be a pinned raw file on https://raw.githubusercontent.com/";
constexpr std::string_view query = "url has a query, fragment, backslash or space";
constexpr std::string_view segments =
    "url must be <owner>/<repo>/<commit>/<path> with no empty or dot segments";

// Any commit text passes as long as the third segment matches it byte for byte.
TEST(CheckPinnedUrl, AcceptsPinnedRawFiles) {
    EXPECT_EQ(check_pinned_url(prefix + "LibreOffice/dictionaries/" + commit + "/nl_NL/nl_NL.aff", commit),
              std::nullopt);
    EXPECT_EQ(check_pinned_url(prefix + "o/r/" + commit + "/a%20b.dic", commit),
              std::nullopt);                                                 // nothing decoded
    EXPECT_EQ(check_pinned_url(prefix + "o/r/ABC/x", "ABC"), std::nullopt);  // commit form is another rule's
}

// The prefix comparison folds neither scheme nor case, so "http" and "HTTPS" fail the first step,
// as does a github.com page URL.
TEST(CheckPinnedUrl, FirstFailingStepGivesTheMessage) {
    // Differs from `commit` only in letter case.
    const std::string upper = "0123456789ABCDEF0123456789abcdef01234567";
    // The bare prefix gives one empty segment and "o/r/<commit>" only three. An empty commit never
    // matches, because the third segment is non-empty once the segment step passes.
    const struct {
        std::string url;
        std::string commit;
        std::string message;
    } cases[] = {
        {"http://raw.githubusercontent.com/o/r/" + commit + "/x", commit, std::string(not_raw)},
        {"HTTPS://raw.githubusercontent.com/o/r/" + commit + "/x", commit, std::string(not_raw)},
        {"https://github.com/o/r/blob/" + commit + "/x", commit, std::string(not_raw)},
        {"", commit, std::string(not_raw)},
        {prefix + "o/r/" + commit + "/x?raw=1", commit, std::string(query)},
        {prefix + "o/r/" + commit + "/x#top", commit, std::string(query)},
        {prefix + "o/r/" + commit + "\\x", commit, std::string(query)},
        {prefix + "o/r/" + commit + "/a b", commit, std::string(query)},
        {prefix + "o/r/" + commit + "/a\u00a0b", commit, std::string(query)},  // any White_Space character
        {prefix + "?", commit, std::string(query)},  // the query wins over too few segments
        {prefix, commit, std::string(segments)},
        {prefix + "o/r/" + commit, commit, std::string(segments)},
        {prefix + "o/r/" + commit + "/", commit, std::string(segments)},
        {prefix + "o//r/" + commit + "/x", commit, std::string(segments)},
        {prefix + "o/r/" + commit + "/./x", commit, std::string(segments)},
        {prefix + "o/r/" + commit + "/../x", commit, std::string(segments)},
        {prefix + "o/r/main/x", commit, "url is not pinned to commit " + commit},
        {prefix + "o/r/" + commit + "/x", upper, "url is not pinned to commit " + upper},  // no case folding
        {prefix + "o/r/" + commit + "/x", "", "url is not pinned to commit "},
    };
    for (const auto& c : cases) EXPECT_EQ(check_pinned_url(c.url, c.commit), c.message) << c.url;
}

}  // namespace
