#pragma once
// Hand-written strict SPDX expression parser: no C++ library parses SPDX licence expressions.

#include <expected>
#include <string_view>

#include "spdx/expression.hpp"
#include "spdx/parse_error.hpp"

namespace lexora::spdx {

// Parses the whole text in strict mode: no "/" for OR, no informal names, no deprecated
// identifiers, no "+" after a GNU identifier, no unknown words. AND binds tighter than OR.
// Any bytes give a result or an error; the work is linear in the text and needs no recursion.
std::expected<Expression, ParseError> parse_strict(std::string_view text);

}  // namespace lexora::spdx
