#pragma once
// ASCII hex digits and letter case, for the syntaxes that are ASCII by definition
// (TOML numbers and escapes, commits, BCP 47 subtags, file names).

#include <cstddef>
#include <string>
#include <string_view>

namespace lexora::text {

// The value of a hexadecimal digit of either case, or -1 for any other byte.
constexpr int hex_digit_value(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool is_hex_digit(int c) { return hex_digit_value(c) >= 0; }

// True when the text is exactly `digits` lower-case hexadecimal digits (a SHA-256 digest written
// in hex is 64 of them).
constexpr bool is_lower_hex(std::string_view text, std::size_t digits) {
    if (text.size() != digits) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// ASCII letters to the other case; every other byte as it is.
constexpr char to_ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char to_ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string to_ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = to_ascii_lower(c);
    return out;
}

inline std::string to_ascii_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = to_ascii_upper(c);
    return out;
}

}  // namespace lexora::text
