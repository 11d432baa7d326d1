#pragma once
// The one way the tool writes a SHA-256 digest as text.

#include <string>
#include <string_view>

namespace lexora {

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// True when the text has the form sha256_hex gives: exactly 64 lower-case hexadecimal digits.
bool is_sha256_hex(std::string_view text);

}  // namespace lexora
