#pragma once
// The error of a strict SPDX expression parse and its two-line display.

#include <cstddef>
#include <cstdint>
#include <string>

namespace spdx {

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
    kExpectLicense = 1 << 0,   // "<license>"
    kExpectOpen = 1 << 1,      // "("
    kExpectClose = 1 << 2,     // ")"
    kExpectAnd = 1 << 3,       // "AND"
    kExpectOr = 1 << 4,        // "OR"
    kExpectWith = 1 << 5,      // "WITH"
    kExpectPlus = 1 << 6,      // "+"
    kExpectAddition = 1 << 7,  // "<addition>"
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

}  // namespace spdx
