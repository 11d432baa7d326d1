#include "spdx/expression_parser.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

namespace lexora::spdx {
namespace {

std::string render_licence(const Licence& licence) {
    if (const auto* listed = std::get_if<ListLicense>(&licence)) {
        return std::string(listed->info->id) + (listed->or_later ? "+" : "");
    }
    const auto& ref = std::get<LicenseRef>(licence);
    return (ref.document ? "DocumentRef-" + *ref.document + ":" : "") + "LicenseRef-" + ref.id;
}

std::string render_addition(const Addition& addition) {
    if (const auto* listed = std::get_if<ListException>(&addition)) return std::string(listed->id);
    const auto& ref = std::get<AdditionRef>(addition);
    return (ref.document ? "DocumentRef-" + *ref.document + ":" : "") + "AdditionRef-" + ref.id;
}

// The items joined with " ", a requirement with an addition as "licence/WITH/addition".
std::string render(const Expression& expression) {
    std::string out;
    for (const auto& item : expression.items) {
        if (!out.empty()) out += ' ';
        if (const auto* op = std::get_if<Operator>(&item)) {
            out += *op == Operator::And ? "AND" : "OR";
            continue;
        }
        const auto& requirement = std::get<Requirement>(item);
        out += render_licence(requirement.licence);
        if (requirement.addition) out += "/WITH/" + render_addition(*requirement.addition);
    }
    return out;
}

TEST(ExpressionParser, YieldsPostfixWithAndBindingTighterThanOr) {
    struct Case {
        std::string text;
        std::string postfix;
    };
    const Case cases[] = {
        {"MIT", "MIT"},
        {"MIT OR GPL-2.0-only AND CC-BY-NC-SA-4.0", "MIT GPL-2.0-only CC-BY-NC-SA-4.0 AND OR"},
        {"MIT AND GPL-2.0-only OR CC-BY-NC-SA-4.0", "MIT GPL-2.0-only AND CC-BY-NC-SA-4.0 OR"},
        {"(MIT OR GPL-2.0-only) AND CC-BY-NC-SA-4.0", "MIT GPL-2.0-only OR CC-BY-NC-SA-4.0 AND"},
        {"MIT OR ISC OR 0BSD", "MIT ISC OR 0BSD OR"},
        {"MIT AND ISC AND 0BSD", "MIT ISC AND 0BSD AND"},
        {"MIT AND ISC OR 0BSD AND Zlib", "MIT ISC AND 0BSD Zlib AND OR"},
        {"MIT AND (ISC OR (0BSD AND Zlib))", "MIT ISC 0BSD Zlib AND OR AND"},
        {"((MIT))", "MIT"},
        {"MIT or ISC and Zlib", "MIT ISC Zlib AND OR"},
        {"MPL-2.0+", "MPL-2.0+"},
        {"MPL-2.0+ WITH Classpath-exception-2.0", "MPL-2.0+/WITH/Classpath-exception-2.0"},
        {"GPL-2.0-or-later with Classpath-exception-2.0 OR MIT",
         "GPL-2.0-or-later/WITH/Classpath-exception-2.0 MIT OR"},
        {"MIT WITH AdditionRef-my.addition-1", "MIT/WITH/AdditionRef-my.addition-1"},
        {"LicenseRef-SCOWL", "LicenseRef-SCOWL"},
        {"DocumentRef-x:LicenseRef-SCOWL WITH DocumentRef-doc.2:AdditionRef-y",
         "DocumentRef-x:LicenseRef-SCOWL/WITH/DocumentRef-doc.2:AdditionRef-y"},
        // Any White_Space character separates tokens, and none is needed around parentheses.
        {"\t MIT\nOR\xC2\xA0ISC\xE3\x80\x80 ", "MIT ISC OR"},
        {"(MIT)AND(ISC)", "MIT ISC AND"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_strict(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text << "\n" << parsed.error().display();
        EXPECT_EQ(render(*parsed), c.postfix) << c.text;
    }
}

TEST(ExpressionParser, RefusalsAndTheirDisplay) {
    struct Case {
        std::string text;
        std::string display;
    };
    const Case cases[] = {
        {"", "\n empty expression"},
        {"   ", "   \n^^^ empty expression"},
        {"MIT / ISC", "MIT / ISC\n    ^^^^^ invalid character(s)"},
        // Positions count bytes: "é" is two bytes.
        {"MIT OR \xC3\xA9", "MIT OR \xC3\xA9\n       ^^ invalid character(s)"},
        {"\xC3\xA9 MIT", "\xC3\xA9 MIT\n^^^^^^ invalid character(s)"},
        {std::string("MIT\0", 4), std::string("MIT\0\n   ^ invalid character(s)", 30)},
        {"MIT \xFF", "MIT \xFF\n    ^ invalid character(s)"},
        {"MIT OR foo", "MIT OR foo\n       ^^^ unknown term"},
        {"mit", "mit\n^^^ unknown term"},
        {"MIT Or ISC", "MIT Or ISC\n    ^^ unknown term"},
        {"GPL-2.0", "GPL-2.0\n^^^^^^^ a deprecated license identifier was used"},
        {"MIT AND GPL-2.0+", "MIT AND GPL-2.0+\n        ^^^^^^^ a deprecated license identifier was used"},
        {"MIT +", "MIT +\n    ^ `+` must not follow whitespace"},
        {"GPL-2.0-only+", "GPL-2.0-only+\n^^^^^^^^^^^^^ a GNU license was followed by a `+`"},
        // A deprecated exception is known, and refused like a deprecated licence.
        {"MIT WITH Nokia-Qt-exception-1.1",
         "MIT WITH Nokia-Qt-exception-1.1\n"
         "         ^^^^^^^^^^^^^^^^^^^^^^ a deprecated license identifier was used"},
        {"(MIT", "(MIT\n- unclosed parens"},
        {"MIT AND ((ISC OR 0BSD)", "MIT AND ((ISC OR 0BSD)\n        - unclosed parens"},
        {"MIT)", "MIT)\n   ^ unopened parens"},
        {"(MIT) OR ISC)", "(MIT) OR ISC)\n            ^ unopened parens"},
        // Misplaced tokens: what the grammar allowed at that point.
        {"MIT OR", "MIT OR\n    ^^ expected one of `<license>`, `(` here"},
        {"AND MIT", "AND MIT\n^^^ expected one of `<license>`, `(` here"},
        {"()", "()\n ^ expected one of `<license>`, `(` here"},
        {"+MIT", "+MIT\n^ expected one of `<license>`, `(` here"},
        {"Classpath-exception-2.0", "Classpath-exception-2.0\n^^^^^^^^^^^^^^^^^^^^^^^ expected one of `<license>`, `(` here"},
        {"MIT ISC", "MIT ISC\n    ^^^ expected one of `AND`, `OR`, `WITH`, `+` here"},
        {"(MIT ISC)", "(MIT ISC)\n     ^^^ expected one of `)`, `AND`, `OR`, `WITH`, `+` here"},
        {"LicenseRef-x+", "LicenseRef-x+\n            ^ expected one of `AND`, `OR`, `WITH` here"},
        {"MPL-2.0++", "MPL-2.0++\n        ^ expected one of `AND`, `OR`, `WITH` here"},
        {"MIT WITH", "MIT WITH\n    ^^^^ expected a `<addition>` here"},
        {"MIT WITH Apache-2.0", "MIT WITH Apache-2.0\n         ^^^^^^^^^^ expected a `<addition>` here"},
        {"MIT WITH Classpath-exception-2.0 WITH LLVM-exception",
         "MIT WITH Classpath-exception-2.0 WITH LLVM-exception\n"
         "                                 ^^^^ expected one of `AND`, `OR` here"},
        {"(MIT) ISC", "(MIT) ISC\n      ^^^ expected one of `AND`, `OR` here"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_strict(c.text);
        ASSERT_FALSE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed.error().original, c.text);
        EXPECT_EQ(parsed.error().display(), c.display) << c.text;
    }
}

TEST(ExpressionParser, WordsThatAreNoKnownForm) {
    for (const char* text : {"LicenseRef-", "AdditionRef-", "LicenseRef-a:b", "DocumentRef-x", "DocumentRef-:LicenseRef-x",
                             "DocumentRef-x:LicenseRef-", "DocumentRef-x:MIT", "MIT:", "licenseref-x", "And",
                             "GPL-2.0-Only", "Apache 2.0", "MIT WITH classpath-exception-2.0"}) {
        const auto parsed = parse_strict(text);
        ASSERT_FALSE(parsed.has_value()) << text;
        EXPECT_EQ(parsed.error().reason, Reason::UnknownTerm) << text << "\n" << parsed.error().display();
    }
}

TEST(ExpressionParser, MisplacedTokenReasonWithoutItems) {
    const ParseError error{"MIT", 0, 3, Reason::Unexpected, 0};
    EXPECT_EQ(error.display(), "MIT\n^^^ the term was not expected here");
}

// Any bytes give a result or an error; no recursion, no quadratic work.
TEST(ExpressionParser, HostileInputsNeverCrash) {
    const std::string deep_open(100000, '(');
    EXPECT_FALSE(parse_strict(deep_open).has_value());

    const auto nested = std::string(100000, '(') + "MIT" + std::string(100000, ')');
    const auto parsed = parse_strict(nested);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(render(*parsed), "MIT");

    const auto unclosed = std::string(100000, '(') + "MIT" + std::string(99999, ')');
    ASSERT_FALSE(parse_strict(unclosed).has_value());
    EXPECT_EQ(parse_strict(unclosed).error().reason, Reason::UnclosedParens);

    std::string long_chain = "MIT";
    for (int i = 0; i < 30000; ++i) long_chain += i % 2 ? " AND ISC" : " OR (Zlib)";
    const auto chain = parse_strict(long_chain);
    ASSERT_TRUE(chain.has_value());
    EXPECT_EQ(chain->items.size(), 60001u);

    EXPECT_FALSE(parse_strict(std::string(100000, ')')).has_value());
    EXPECT_FALSE(parse_strict(std::string(200000, '\0')).has_value());
    EXPECT_FALSE(parse_strict(std::string(200000, '+')).has_value());
    EXPECT_FALSE(parse_strict(std::string(200000, 'a')).has_value());

    // Random mixtures of valid pieces and bad bytes.
    const char* pieces[] = {"MIT", " ", "(", ")", "+", "AND", "or", "WITH", "Classpath-exception-2.0",
                            "LicenseRef-x", "DocumentRef-", ":", "GPL-2.0", "GPL-3.0-only", "\xC2\xA0",
                            "\xE3\x80", "\xFF", std::string_view("\0", 1).data(), "/", "\xF0\x9F\x98\x80"};
    std::uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(seed % 12);
        for (int i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const std::size_t pick = (seed >> 16) % std::size(pieces);
            text += pick == 17 ? std::string(1, '\0') : std::string(pieces[pick]);
        }
        seed = seed * 1664525u + 1013904223u;
        const auto result = parse_strict(text);
        if (!result) {
            EXPECT_LE(result.error().start, result.error().end);
            EXPECT_LE(result.error().end, text.size());
            EXPECT_FALSE(result.error().display().empty());
        }
    }
}

}  // namespace
}  // namespace lexora::spdx
