#pragma once
// Splits an SPDX licence expression into tokens, refusing what no token can be.

#include <cstddef>
#include <expected>
#include <optional>
#include <string_view>

#include "spdx/license_list.hpp"
#include "spdx/parse_error.hpp"

namespace lexora::spdx {

enum class TokenKind {
    OpenParen,
    CloseParen,
    Plus,
    And,
    Or,
    With,
    License,      // an identifier of the SPDX License List (not deprecated)
    Exception,    // an identifier of the SPDX exceptions list
    LicenseRef,   // [DocumentRef-<document>:]LicenseRef-<id>
    AdditionRef,  // [DocumentRef-<document>:]AdditionRef-<id>
};

struct Token {
    TokenKind kind;
    std::size_t start;  // byte span in the text
    std::size_t end;
    const LicenseInfo* license = nullptr;  // for License
    std::string_view document;             // for the references; empty when absent
    std::string_view id;                   // the identifier or the reference's idstring
};

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // The next token, nothing at the end of the text, or the error at this point.
    std::expected<std::optional<Token>, ParseError> next();

private:
    ParseError error(std::size_t start, std::size_t end, Reason reason) const;
    std::expected<Token, ParseError> word(std::size_t start, std::size_t end) const;

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace lexora::spdx
