#pragma once
// UTF-8 helpers shared by the readers and the messages.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lexora::text {

// Decodes the code point at offset `pos`. Returns it and its length in bytes,
// or nothing when the bytes there are not a well-formed UTF-8 sequence
// (overlong forms, surrogates and values past U+10FFFF are ill-formed).
struct Decoded {
    char32_t code_point;
    std::size_t length;
};
std::optional<Decoded> decode(std::string_view bytes, std::size_t pos);

bool is_valid(std::string_view bytes);

// Replaces every ill-formed subsequence with U+FFFD (one per maximal subpart).
std::string lossy(std::string_view bytes);

// Appends the UTF-8 form of a code point.
void append(std::string& out, char32_t code_point);

// Number of code points in well-formed UTF-8 text (ill-formed bytes count one each).
std::size_t count_chars(std::string_view bytes);

}  // namespace lexora::text
