#pragma once
// The error of a strict SPDX expression parse and its two-line display.

#include <cstddef>
#include <cstdint>
#include <string>

namespace lexora::spdx {

enum class Reason {
    EmptyExpression,
    InvalidCharacters,
    UnknownTerm,
    DeprecatedLicenseId,
    PlusAfterWhiteSpace,
    GnuPlus,
    UnclosedParens,
    UnopenedParens,
    Unexpected,  // a misplaced token; `ParseError::expected` says what was allowed there
};

// What the grammar allows at a point, as a set of bits; listed in this order.
enum Expected : std::uint8_t {
    expect_license = 1 << 0,   // "<license>"
    expect_open = 1 << 1,      // "("
    expect_close = 1 << 2,     // ")"
    expect_and = 1 << 3,       // "AND"
    expect_or = 1 << 4,        // "OR"
    expect_with = 1 << 5,      // "WITH"
    expect_plus = 1 << 6,      // "+"
    expect_addition = 1 << 7,  // "<addition>"
};

struct ParseError {
    std::string original;  // the whole text given to the parser
    std::size_t start = 0;  // byte offsets into `original`
    std::size_t end = 0;
    Reason reason = Reason::EmptyExpression;
    std::uint8_t expected = 0;  // for Reason::Unexpected

    std::string reason_text() const;
    // The text, a newline, then a line marking the span with the reason.
    std::string display() const;
};

}  // namespace lexora::spdx
