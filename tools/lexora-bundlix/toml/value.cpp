#include "toml/value.hpp"

#include <algorithm>

namespace toml {

const TableEntry* Table::find(std::string_view key) const {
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
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        if (digit >= integer.radix) return std::nullopt;
        if (value > (max - digit) / integer.radix) return std::nullopt;
        value = value * integer.radix + digit;
    }
    return value;
}

}  // namespace toml
