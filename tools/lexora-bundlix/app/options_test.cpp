/*
 * These are table-driven tests for option lookup, the `build` option reader and the default cache
 * directory. Lookup cases pin down first-occurrence wins, exact spelling, which neighbouring words
 * count as values, and the exact error texts. The read_build_options cases fix both the defaults
 * and the order in which problems are reported. The cache test changes a process environment
 * variable and puts back any earlier value.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/read_build_options.hpp"
#include "app/cache_dir.hpp"
#include "app/usage.hpp"

namespace lexora {
namespace {

// `message` selects the error branch. Otherwise `absent` chooses between expecting no value and
// comparing the value with `expected`.
struct LookupCase {
    Words words;
    const char* name;
    // "" with `absent` set means absent; otherwise the value or the message.
    bool absent;
    bool message;
    std::string expected;
};

TEST(OptionValue, FindsTheFirstOccurrenceAndItsValue) {
    const std::vector<LookupCase> cases = {
        {{}, "--out", true, false, ""},
        {{"--out", "a", "--out", "b"}, "--out", false, false, "a"},
        {{"--out"}, "--out", false, true, "--out needs a value"},
        {{"--out", "--version", "v"}, "--out", false, true, "--out needs a value"},
        {{"--out", "-"}, "--out", false, false, "-"},
        {{"--out", "-x"}, "--out", false, false, "-x"},
        {{"--release", ""}, "--release", false, false, ""},
        {{"--out", "--"}, "--out", false, true, "--out needs a value"},
        {{"--cache=dir"}, "--cache", true, false, ""},
        {{"--Cache", "dir"}, "--cache", true, false, ""},
        {{"x", "--cache", "d", "--cache"}, "--cache", false, false, "d"},
        // Later occurrences are never looked at, not even whether they have a value.
        {{"--only", "nl", "--only"}, "--only", false, false, "nl"},
    };
    for (const auto& c : cases) {
        // The trace names the failing word list, since the table has no per-case name.
        SCOPED_TRACE(testing::PrintToString(c.words));
        const auto result = option_value(c.words, c.name);
        if (c.message) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), c.expected);
        } else {
            ASSERT_TRUE(result.has_value());
            if (c.absent) {
                EXPECT_FALSE(result->has_value());
            } else {
                ASSERT_TRUE(result->has_value());
                EXPECT_EQ(**result, c.expected);
            }
        }
    }
}

TEST(OptionValue, OneHyphenWordAndEmptyWordAreValues) {
    // Dereferencing without a check works because both calls are expected to succeed with a value.
    EXPECT_EQ(**option_value({"--cache", ""}, "--cache"), "");
    EXPECT_EQ(**option_value({"--cache", "-"}, "--cache"), "-");
}

TEST(RequiredOption, AbsenceIsAMessageFollowedByTheUsage) {
    const auto result = required_option({"--out", "x"}, "--release");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "--release is required\n" + std::string(usage_text));
    // An option that is present but has no value gives the "needs a value" error, without the
    // usage text.
    EXPECT_EQ(required_option({"--release"}, "--release").error(), "--release needs a value");
    EXPECT_EQ(*required_option({"--release", "r1"}, "--release"), "r1");
}

TEST(NoDownloadFlag, MatchesTheExactWordOnly) {
    EXPECT_TRUE(has_no_download_flag({"--out", "x", "--no-download"}));
    // These near-misses fail: a longer word, a different letter case, and an attached "=1".
    EXPECT_FALSE(has_no_download_flag({"--no-downloads", "--No-download", "--no-download=1"}));
    EXPECT_FALSE(has_no_download_flag({}));
}

TEST(SplitOnlyList, CutsAtEveryCommaKeepingEmptyAndUntrimmedPieces) {
    EXPECT_EQ(split_only_list("nl,,fr"), (std::vector<std::string>{"nl", "", "fr"}));
    // Empty input still gives one piece, the empty string, not an empty list.
    EXPECT_EQ(split_only_list(""), (std::vector<std::string>{""}));
    EXPECT_EQ(split_only_list("nl, fr"), (std::vector<std::string>{"nl", " fr"}));
    EXPECT_EQ(split_only_list("nl"), (std::vector<std::string>{"nl"}));
    EXPECT_EQ(split_only_list(","), (std::vector<std::string>{"", ""}));
}

TEST(EnsureTrailingSlash, AppendsOneSlashOnlyWhenMissing) {
    for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"", "/"}, {"https://x/y", "https://x/y/"}, {"https://x/y/", "https://x/y/"}, {"a//", "a//"}}) {
        std::string url = in;
        ensure_trailing_slash(url);
        EXPECT_EQ(url, out) << in;
    }
}

TEST(ReadBuildOptions, ReadsEveryFieldWithDefaults) {
    // The space in "r 1" is copied into the default base URL without escaping.
    const auto options = read_build_options({"--out", "o", "--release", "r 1", "--version", "abc"}, "cache");
    ASSERT_TRUE(options.has_value()) << options.error();
    EXPECT_EQ(options->cache_dir, "cache");
    EXPECT_EQ(options->out_dir, "o");
    EXPECT_EQ(options->release, "r 1");
    EXPECT_EQ(options->version, "abc");
    EXPECT_EQ(options->base_url, std::string(release_download_prefix) + "r 1/");
    EXPECT_TRUE(options->only.empty());
    EXPECT_TRUE(options->download);
}

TEST(ReadBuildOptions, ReadsGivenValues) {
    // Here the second "--out" is ignored, "-" is accepted as a directory and an empty release is
    // allowed.
    const auto options = read_build_options({"--no-download", "--base-url", "https://h/p", "--only", "nl,,fr", "--out",
                                             "-", "--release", "", "--version", "v", "--out", "b"},
                                            "");
    ASSERT_TRUE(options.has_value()) << options.error();
    EXPECT_EQ(options->out_dir, "-");
    EXPECT_EQ(options->release, "");
    EXPECT_EQ(options->base_url, "https://h/p/");
    EXPECT_EQ(options->only, (std::vector<std::string>{"nl", "", "fr"}));
    EXPECT_FALSE(options->download);
    // An empty --base-url is kept as given and then turned into "/" by the trailing-slash rule.
    EXPECT_EQ(read_build_options({"--base-url", "", "--out", "o", "--release", "r", "--version", "v"}, "")->base_url,
              "/");
}

// Options are read as --release, --base-url, --out, --version, --only. So with {"--only", "--out"}
// the missing release is reported before either malformed option.
TEST(ReadBuildOptions, TheFirstProblemInReadingOrderWins) {
    const std::string usage(usage_text);
    const std::vector<std::pair<Words, std::string>> cases = {
        {{}, "--release is required\n" + usage},
        {{"--only", "--out"}, "--release is required\n" + usage},
        {{"--release", "r", "--out"}, "--out needs a value"},
        {{"--release", "r", "--base-url", "--out", "o"}, "--base-url needs a value"},
        {{"--release", "r", "--version", "v"}, "--out is required\n" + usage},
        {{"--release", "r", "--out", "--version", "v"}, "--out needs a value"},
        {{"--release", "r", "--out", "o"}, "--version is required\n" + usage},
        {{"--release", "r", "--out", "o", "--version", "v", "--only"}, "--only needs a value"},
    };
    for (const auto& [words, message] : cases) {
        const auto options = read_build_options(words, "");
        ASSERT_FALSE(options.has_value()) << testing::PrintToString(words);
        EXPECT_EQ(options.error(), message) << testing::PrintToString(words);
    }
}

TEST(DefaultCacheDir, ComesFromTheVariableEvenWhenEmptyElseTheWorkspace) {
    // The earlier value is saved so that running this test does not leak its changes into other
    // tests.
    const char* saved = std::getenv("ZINTO_I18N_CACHE");
    const std::string saved_value = saved ? saved : "";
    // A root as the program forms it: its ".." steps stay in the path.
    const std::string root = "/w/tools/lexora-bundlix/../..";

    setenv("ZINTO_I18N_CACHE", "/some/cache", 1);
    EXPECT_EQ(default_cache_dir(root), "/some/cache");
    setenv("ZINTO_I18N_CACHE", "", 1);
    EXPECT_EQ(default_cache_dir(root), "");
    unsetenv("ZINTO_I18N_CACHE");
    // The root is joined with "target/language-data-cache" as it stands, with its ".." steps kept.
    EXPECT_EQ(default_cache_dir(root), "/w/tools/lexora-bundlix/../../target/language-data-cache");

    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (saved) setenv("ZINTO_I18N_CACHE", saved_value.c_str(), 1);
}

}  // namespace
}  // namespace lexora
