/*
 * Checks a licence entry's last URL segment as a file name: length, end dots, an ASCII byte set,
 * then reserved device names.
 */
#include "rules/licence_file_name.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "text/ascii.hpp"

namespace lexora {

namespace {

bool is_name_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool is_reserved_device_name(std::string_view stem) {
    const std::string lower = text::to_ascii_lower(stem);
    static constexpr std::array<std::string_view, 4> plain = {"con", "prn", "aux", "nul"};
    if (std::find(plain.begin(), plain.end(), lower) != plain.end()) return true;
    // Needs exactly four bytes with a digit 1–9 after com or lpt, so "com0" and "com10" pass.
    return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) && lower[3] >= '1' &&
           lower[3] <= '9';
}

}  // namespace

bool licence_file_name_ok(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    if (name.front() == '.' || name.back() == '.') return false;
    if (!std::all_of(name.begin(), name.end(), is_name_byte)) return false;
    // Only the stem before the first "." is tested, so "aux.a.b" is refused and "console.txt"
    // allowed; with no "." the whole name is the stem.
    return !is_reserved_device_name(name.substr(0, name.find('.')));
}

}  // namespace lexora
