/*
 * Finds a table entry by binary search over its sorted keys, and turns an Integer's written digits
 * into a 128-bit magnitude, giving nothing for an empty digit string, a radix outside 2–16, a
 * digit invalid for the radix, or overflow.
 */
#include "toml/value.hpp"

#include <algorithm>

#include "text/ascii.hpp"

namespace lexora::toml {

const TableEntry* Table::find(std::string_view key) const {
    // Binary search is correct only because entries stay sorted by key bytes with each key once.
    const auto it =
        std::lower_bound(entries.begin(), entries.end(), key,
                         [](const TableEntry& entry, std::string_view k) { return entry.key < k; });
    return it != entries.end() && it->key == key ? &*it : nullptr;
}

std::optional<uint128> magnitude(const Integer& integer) {
    if (integer.digits.empty() || integer.radix < 2 || integer.radix > 16) return std::nullopt;
    const auto max = ~static_cast<uint128>(0);
    uint128 value = 0;
    for (const char c : integer.digits) {
        const int hex = text::hex_digit_value(c);
        if (hex < 0 || static_cast<unsigned>(hex) >= integer.radix) return std::nullopt;
        const auto digit = static_cast<unsigned>(hex);
        // Checks before multiplying, since value * radix + digit fits only when value <= (max -
        // digit) / radix.
        if (value > (max - digit) / integer.radix) return std::nullopt;
        value = value * integer.radix + digit;
    }
    return value;
}

}  // namespace lexora::toml
