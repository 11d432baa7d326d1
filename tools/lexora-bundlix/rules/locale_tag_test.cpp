/*
 * Tests check_locale_tag with a list of tags that must pass, then input and message pairs covering
 * case, separators, variant order, repeated variants and parser failures.
 */
#include "rules/locale_tag.hpp"

#include <gtest/gtest.h>

namespace {

// "und" and variant subtags such as "1901" and "1994-biske" pass once they are lower-case and
// already in canonical order.
TEST(CheckLocaleTag, PassesOnlyLowerCaseCanonicalTags) {
    const std::string_view good[] = {"nl",     "nl-be",         "sr-latn-rs", "de-ch-1901",
                                     "es-419", "sl-1994-biske", "und"};
    for (const auto locale : good) EXPECT_EQ(lexora::check_locale_tag(locale), std::nullopt) << locale;
}

// "sl-rozaj-rozaj" shows a repeated variant dropped. Because the locale is printed first, the
// empty input gives a message that starts with a space.
TEST(CheckLocaleTag, Messages) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"nl-BE", "nl-BE: write it as nl-be"},
        {"pt_br", "pt_br: write it as pt-br"},
        {"EN", "EN: write it as en"},
        {"sl-rozaj-biske", "sl-rozaj-biske: write it as sl-biske-rozaj"},
        {"sl-rozaj-rozaj", "sl-rozaj-rozaj: write it as sl-rozaj"},
        {"UND", "UND: write it as und"},
        {"", " is not a BCP 47 locale: Parser error: The given language subtag is invalid"},
        {"x", "x is not a BCP 47 locale: Parser error: The given language subtag is invalid"},
        {"nl-", "nl- is not a BCP 47 locale: Parser error: Invalid subtag"},
        {"de-x-foo", "de-x-foo is not a BCP 47 locale: Parser error: Invalid subtag"},
    };
    for (const auto& [locale, message] : cases)
        EXPECT_EQ(lexora::check_locale_tag(locale), message) << locale;
}

}  // namespace
