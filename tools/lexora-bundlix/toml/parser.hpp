#pragma once
// Reads one TOML 1.1.0 document.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "toml/value.hpp"

namespace lexora::toml {

// The first problem found in a text that is not valid TOML 1.1.0.
struct ParseError {
    std::string message;
    std::optional<Span> span;
};

// Deepest nesting the reader accepts: every level of the tree counts (arrays,
// inline tables, and the tables that header and dotted-key segments open).
inline constexpr std::size_t max_nesting_depth = 128;

// Parses the whole text. The result is the root table as a Value (its span is
// the empty span at 0). Any bytes give a tree or an error; never a crash.
std::expected<Value, ParseError> parse(std::string_view text);

}  // namespace lexora::toml
