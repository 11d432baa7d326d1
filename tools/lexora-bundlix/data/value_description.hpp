#pragma once
// How the record bindings see numbers, and how their messages describe a TOML
// value ("string \"de\"", "integer `5`", "floating point `1.0`", "map", ...).

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "toml/value.hpp"

namespace lexora {

// The refusal of an integer that fits neither a signed nor an unsigned 128-bit integer.
inline constexpr std::string_view integer_overflow_message = "integer number overflowed";

// An integer as it is offered to a binding: in the first of i64, u64, i128 and
// u128 that holds its value.
struct OfferedInteger {
    enum class Width { I64, U64, I128, U128 };
    Width width = Width::I64;
    bool negative = false;  // never set for zero
    toml::uint128 magnitude = 0;
};

// Nothing when the value is beyond the 128-bit ranges.
std::optional<OfferedInteger> offer_integer(const toml::Integer& integer);

// The value in decimal, with a leading '-' when negative.
std::string integer_decimal(const OfferedInteger& integer);

// The description of any value, or integer_overflow_message for an integer
// that cannot be offered. A string is shown in quotes with quotes, backslashes,
// controls, non-printable characters and combining marks escaped; a float in
// plain decimal notation with the fewest digits that read back as the same
// double, ".0" appended when there is no decimal point (or inf, -inf, NaN).
std::expected<std::string, std::string> describe_value(const toml::Value& value);

}  // namespace lexora
