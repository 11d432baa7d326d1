#include "bcp47/language_identifier.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lexora;

constexpr std::string_view bad_language = "Parser error: The given language subtag is invalid";
constexpr std::string_view bad_subtag = "Parser error: Invalid subtag";

struct Case {
    std::string_view input;
    std::string_view expected;  // canonical form, or the failure text
};

std::string outcome(std::string_view input) {
    const auto parsed = bcp47::parse(input);
    return parsed ? bcp47::to_canonical_string(*parsed) : std::string(bcp47::error_text(parsed.error()));
}

TEST(Bcp47Parse, CanonicalFormsOfValidIdentifiers) {
    const Case cases[] = {
        {"nl", "nl"},
        {"NL", "nl"},
        {"fil", "fil"},
        {"abcde", "abcde"},
        {"abcdefgh", "abcdefgh"},
        {"nl-be", "nl-BE"},
        {"pt_br", "pt-BR"},
        {"es-419", "es-419"},
        {"sr-latn", "sr-Latn"},
        {"SR-lATN-rs", "sr-Latn-RS"},
        {"ca-valencia", "ca-valencia"},
        {"de-1996", "de-1996"},
        {"de-CH-1901", "de-CH-1901"},
        {"sl-rozaj-BISKE-1994", "sl-1994-biske-rozaj"},  // variants sorted, lower case
        {"sl-rozaj-rozaj", "sl-rozaj"},                  // and without repeats
        {"sl-Latn-rozaj", "sl-Latn-rozaj"},              // variant right after the script
        {"nl-1a2b", "nl-1a2b"},
        {"und", "und"},
        {"UND-latn", "und-Latn"},  // "und" is no language
        {"hy_arevela-1996", "hy-1996-arevela"},
        {"zh_Hant-TW", "zh-Hant-TW"},  // mixed separators
        {"zh-hant-tw", "zh-Hant-TW"},
        {"de-1996-1996", "de-1996"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.input), c.expected) << c.input;
}

TEST(Bcp47Parse, UndIsHeldAsNoLanguage) {
    const auto parsed = bcp47::parse("und-BE");
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->language);
    EXPECT_EQ(parsed->region, "BE");
}

TEST(Bcp47Parse, RefusesFirstSubtagThatIsNoLanguage) {
    const std::string_view inputs[] = {
        "",  "x",   "e",   "root", "Latn", "abcdefghi", "n1",        "123",
        "-", "-nl", "_nl", "ñl",   "nl\n", " nl",       "i-klingon", "x-private",
    };
    for (const auto input : inputs) {
        // "i-klingon": "i" is a singleton, no language subtag
        EXPECT_EQ(outcome(input), bad_language) << '"' << input << '"';
    }
}

TEST(Bcp47Parse, RefusesLaterSubtagThatFitsNoPlace) {
    const std::string_view inputs[] = {
        "nl-",     // trailing separator: an empty subtag
        "nl--be",  // doubled separator
        "nl-_be",
        "nl-be-",
        "en-u-ca-buddhist",  // extension singleton
        "en-US-u-co-phonebk",
        "en-x-private",      // private use singleton
        "en-BE-Latn",        // script after region
        "en-rozaj-BE",       // region after a variant
        "en-rozaj-Latn",     // script after a variant
        "en-Latn-Cyrl",      // second script
        "en-BE-FR",          // second region
        "en-abcdefghi",      // nine characters
        "en-Latn-abcd",      // four letters once the script place is taken
        "en-BE-abcd",
        "en-12",  // two digits
        "en-1234a6789",
        "en-b@e",
        "nl-bé",
        "en-US ",
    };
    for (const auto input : inputs) EXPECT_EQ(outcome(input), bad_subtag) << '"' << input << '"';
}

TEST(Bcp47Parse, HandlesLongInput) {
    std::string many = "nl";
    for (int i = 0; i < 100000; ++i) many += "-rozaj";
    EXPECT_EQ(outcome(many), "nl-rozaj");
    EXPECT_EQ(outcome(std::string(100000, '-')), bad_language);
}

}  // namespace
