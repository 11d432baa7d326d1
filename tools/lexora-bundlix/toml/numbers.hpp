#pragma once
// Reading of TOML integers and floats.

#include "toml/cursor.hpp"
#include "toml/value.hpp"

namespace lexora::toml::detail {

// Reads an integer (kept as written) or a float (inf and nan included), the value
// spanning the number as written. The cursor stands at its first character.
Value read_number(Cursor& cursor);

}  // namespace lexora::toml::detail
