#pragma once
// Decoding of TOML strings: basic, literal, and their multi-line forms.

#include <string>

#include "toml/cursor.hpp"

namespace lexora::toml::detail {

// Reads a string of any of the four forms. The cursor stands at its opening quote
// and is left just after its closing quote. Escapes are decoded, a newline right
// after a multi-line opening quote is dropped, and CRLF inside a multi-line string
// becomes LF.
std::string read_string(Cursor& cursor);

// Reads a quoted key: a basic or a literal string on one line.
std::string read_quoted_key(Cursor& cursor);

}  // namespace lexora::toml::detail
