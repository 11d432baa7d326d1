/*
 * Tests licence_class and licence_ids through tables of expressions: the classes of accepted
 * expressions, the exact messages of refused ones, the id sets collected, and the handling of very
 * long or odd byte input.
 */
#include "rules/licence_expression.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexora {
namespace {

// AND binds tighter than OR: without parentheses the NC row only constrains the GPL side, so the
// MIT alternative keeps the result Embeddable; with them, the AND over the whole OR gives
// Excluded. Lower-case "or" and surrounding spaces are accepted.
TEST(LicenceClass, ClassOfAcceptedExpressions) {
    struct Case {
        std::string expression;
        Class expected;
    };
    const Case cases[] = {
        {"MIT", Class::Embeddable},
        {"MIT OR GPL-3.0-only", Class::Embeddable},
        {"MIT AND GPL-3.0-only", Class::DownloadOnly},
        {"MIT AND CC-BY-NC-SA-4.0", Class::Excluded},
        {"MIT OR GPL-2.0-only AND CC-BY-NC-SA-4.0", Class::Embeddable},
        {"(MIT OR GPL-2.0-only) AND CC-BY-NC-SA-4.0", Class::Excluded},
        {"GPL-3.0-or-later OR CC-BY-NC-SA-4.0", Class::DownloadOnly},
        {"MIT or ISC", Class::Embeddable},
        {"LicenseRef-SCOWL", Class::Embeddable},
        {"LicenseRef-hyph-bg AND LGPL-2.1-or-later", Class::DownloadOnly},
        {"  MIT  ", Class::Embeddable},
    };
    for (const auto& c : cases) {
        const auto result = licence_class(c.expression);
        ASSERT_TRUE(result.has_value()) << c.expression << ": " << result.error();
        EXPECT_EQ(*result, c.expected) << c.expression;
    }
}

// Each message is the input as given, then ": ", then either the parser's display (the input, a
// newline, a caret line and a reason) or the rule's reason. The cases show that mixed-case
// operators and wrong-case ids fail in the parser, and that deprecated ids and a "+" after a GNU
// id are refused there too. A "+" on another id parses and then misses the allow-list.
TEST(LicenceClass, MessagesQuoteTheExpressionAsGiven) {
    struct Case {
        std::string expression;
        std::string message;
    };
    const Case cases[] = {
        {"MIT OR foo", "MIT OR foo: MIT OR foo\n       ^^^ unknown term"},
        {"MIT Or ISC", "MIT Or ISC: MIT Or ISC\n    ^^ unknown term"},
        {"mit", "mit: mit\n^^^ unknown term"},
        {"GPL-2.0", "GPL-2.0: GPL-2.0\n^^^^^^^ a deprecated license identifier was used"},
        {"GPL-2.0+", "GPL-2.0+: GPL-2.0+\n^^^^^^^ a deprecated license identifier was used"},
        {"GPL-2.0-only+", "GPL-2.0-only+: GPL-2.0-only+\n^^^^^^^^^^^^^ a GNU license was followed by a `+`"},
        {"MPL-2.0+", "MPL-2.0+: MPL-2.0+ is not in the licence allow-list"},
        {"LicenseRef-scowl", "LicenseRef-scowl: LicenseRef-scowl is not in the licence allow-list"},
        {"DocumentRef-x:LicenseRef-SCOWL",
         "DocumentRef-x:LicenseRef-SCOWL: DocumentRef-x:LicenseRef-SCOWL is not in the licence allow-list"},
        {"GPL-2.0-or-later WITH Classpath-exception-2.0",
         "GPL-2.0-or-later WITH Classpath-exception-2.0: WITH exceptions are not allowed"},
        {"LicenseRef-SCOWL WITH AdditionRef-x", "LicenseRef-SCOWL WITH AdditionRef-x: WITH exceptions are not allowed"},
        // The first problem in the text wins.
        {"BSD-4-Clause AND GPL-2.0-only WITH Classpath-exception-2.0",
         "BSD-4-Clause AND GPL-2.0-only WITH Classpath-exception-2.0: BSD-4-Clause is not in the licence allow-list"},
        {"GPL-2.0-only WITH Classpath-exception-2.0 AND BSD-4-Clause",
         "GPL-2.0-only WITH Classpath-exception-2.0 AND BSD-4-Clause: WITH exceptions are not allowed"},
        {" BSD-4-Clause ", " BSD-4-Clause : BSD-4-Clause is not in the licence allow-list"},
        {"", ": \n empty expression"},
        {"  ", "  :   \n^^ empty expression"},
        {"(MIT", "(MIT: (MIT\n- unclosed parens"},
        {"MIT)", "MIT): MIT)\n   ^ unopened parens"},
        {"MIT OR", "MIT OR: MIT OR\n    ^^ expected one of `<license>`, `(` here"},
        {"MIT WITH", "MIT WITH: MIT WITH\n    ^^^^ expected a `<addition>` here"},
        {"MIT / ISC", "MIT / ISC: MIT / ISC\n    ^^^^^ invalid character(s)"},
        {"MIT +", "MIT +: MIT +\n    ^ `+` must not follow whitespace"},
    };
    for (const auto& c : cases) {
        const auto result = licence_class(c.expression);
        ASSERT_FALSE(result.has_value()) << c.expression;
        EXPECT_EQ(result.error(), c.message) << c.expression;
    }
}

// Ids come from every requirement with no allow-list check, so a parsable id such as BSD-4-Clause
// appears; repeats collapse, additions are dropped, and DocumentRef and "+" forms keep their full
// text.
TEST(LicenceIds, CollectsEveryRequirementWithoutAllowListCheck) {
    struct Case {
        std::string expression;
        IdSet ids;
    };
    const Case cases[] = {
        {"MIT OR Apache-2.0 AND MIT", {"Apache-2.0", "MIT"}},
        {"BSD-4-Clause", {"BSD-4-Clause"}},
        {"GPL-2.0-or-later WITH Classpath-exception-2.0", {"GPL-2.0-or-later"}},
        {"MPL-2.0+ OR LicenseRef-hyph-bg OR LicenseRef-SCOWL AND DocumentRef-d:LicenseRef-x WITH AdditionRef-y",
         {"DocumentRef-d:LicenseRef-x", "LicenseRef-SCOWL", "LicenseRef-hyph-bg", "MPL-2.0+"}},
    };
    for (const auto& c : cases) {
        const auto result = licence_ids(c.expression);
        ASSERT_TRUE(result.has_value()) << c.expression << ": " << result.error();
        EXPECT_EQ(*result, c.ids) << c.expression;
    }
    // Byte order: upper case before lower case.
    const auto ordered = licence_ids("MIT AND LicenseRef-hyph-bg AND LicenseRef-SCOWL");
    ASSERT_TRUE(ordered.has_value());
    EXPECT_EQ(std::vector<std::string>(ordered->begin(), ordered->end()),
              (std::vector<std::string>{"LicenseRef-SCOWL", "LicenseRef-hyph-bg", "MIT"}));

    // A parse failure gives the same message as licence_class would.
    const auto failed = licence_ids("MIT OR foo");
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), "MIT OR foo: MIT OR foo\n       ^^^ unknown term");
}

// Deep nesting, NUL bytes and non-ASCII bytes must each come back as a result or a message, and
// any message still begins with the whole input, NULs included.
TEST(LicenceClass, HostileExpressionsGiveAMessage) {
    const std::string inputs[] = {
        std::string(100000, '('),
        std::string(100000, '(') + "MIT" + std::string(100000, ')'),
        std::string(100000, ')'),
        std::string(1000, '\0'),
        "MIT \xE2\x82\xAC OR ISC",
        "\xFF\xFE\xFD",
        std::string("MIT\0AND ISC", 11),
    };
    for (const auto& input : inputs) {
        const auto cls = licence_class(input);
        if (!cls) {
            // input + ": " is a std::string, so embedded NULs take part in the comparison.
            EXPECT_TRUE(cls.error().starts_with(input + ": ")) << input.size();
        }
        const auto ids = licence_ids(input);
        if (!ids) {
            EXPECT_TRUE(ids.error().starts_with(input + ": ")) << input.size();
        }
    }
    // 100000 levels of parentheses around MIT still parse and give MIT's class.
    EXPECT_EQ(licence_class(std::string(100000, '(') + "MIT" + std::string(100000, ')')), Class::Embeddable);
}

}  // namespace
}  // namespace lexora
