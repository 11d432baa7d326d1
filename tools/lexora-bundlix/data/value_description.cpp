/*
 * Turns a TOML value into the short text that binding messages quote, and decides in which integer
 * width a TOML integer is offered. describe_value dispatches on the value's type: strings are
 * decoded as UTF-8 and escaped, integers go through offer_integer and then integer_decimal, floats
 * through float_decimal, and the other types are named by their shape alone. An integer beyond the
 * 128-bit ranges gives integer_overflow_message as the error instead of a description, and the "
 * as i128" or " as u128" suffix marks the two wide widths.
 */
#include "data/value_description.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "data/unicode_tables.hpp"
#include "text/utf8.hpp"

namespace lexora {

namespace {

using toml::uint128;

constexpr uint128 i64_max = static_cast<uint128>(std::numeric_limits<std::int64_t>::max());
constexpr uint128 u64_max = static_cast<uint128>(std::numeric_limits<std::uint64_t>::max());
// All ones shifted right by one clears the top bit, leaving 2^127 - 1, the largest i128.
constexpr uint128 i128_max = ~static_cast<uint128>(0) >> 1;

void append_hex(std::string& out, char32_t code_point) {
    char buf[8];
    const auto result = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint32_t>(code_point), 16);
    out.append(buf, result.ptr);
}

// "string \"...\"" with quotes, backslashes, controls, non-printable characters
// and combining marks escaped.
std::string describe_string(std::string_view value) {
    std::string out = "string \"";
    std::size_t pos = 0;
    while (pos < value.size()) {
        const auto decoded = text::decode(value, pos);
        if (!decoded) {
            // Not reachable for strings from the TOML reader, which are UTF-8.
            text::append(out, U'\uFFFD');
            // Advancing a single byte makes each undecodable byte give one replacement character.
            ++pos;
            continue;
        }
        const char32_t c = decoded->code_point;
        switch (c) {
            case U'"': out += "\\\""; break;
            case U'\\': out += "\\\\"; break;
            case U'\t': out += "\\t"; break;
            case U'\r': out += "\\r"; break;
            case U'\n': out += "\\n"; break;
            case U'\0': out += "\\0"; break;
            default:
                if (is_non_printable(c) || is_grapheme_extend(c)) {
                    out += "\\u{";
                    append_hex(out, c);
                    out += '}';
                } else {
                    // A shown character is copied as its own UTF-8 bytes from the input, not
                    // re-encoded.
                    out.append(value.substr(pos, decoded->length));
                }
        }
        pos += decoded->length;
    }
    out += '"';
    return out;
}

// The number in plain decimal notation with the fewest digits that read back
// as the same double, ".0" appended when there is no decimal point; inf, -inf, NaN.
std::string float_decimal(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // The shortest round-trip digits come from the scientific form; they are
    // then laid out without an exponent, padded with zeros.
    char buf[64];
    // Scientific form without a precision gives the shortest digits that round-trip, e.g. 123.456
    // gives "1.23456e+02" and 1e23 gives "1e+23".
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
    const std::size_t e_pos = sci.find('e');
    std::string_view mantissa = sci.substr(0, e_pos);
    // The exponent text keeps its sign, so "+02" reads as 2 and "-05" as -5.
    const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

    std::string out;
    // The sign is taken off first so only digits and the point remain; -0.0 comes through as
    // "-0.0".
    if (!mantissa.empty() && mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.') digits += c;
    }
    // The decimal point stands after `point` digits.
    const long point = static_cast<long>(exponent) + 1;
    const long count = static_cast<long>(digits.size());
    if (point >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(point - count), '0');
        out += ".0";
    } else if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

}  // namespace

std::optional<OfferedInteger> offer_integer(const toml::Integer& integer) {
    const auto magnitude = toml::magnitude(integer);
    if (!magnitude) return std::nullopt;
    OfferedInteger offered;
    offered.magnitude = *magnitude;
    // A negative zero is treated as non-negative, so "-0" is described as "0" and offered as I64.
    offered.negative = integer.negative && *magnitude != 0;
    using Width = OfferedInteger::Width;
    if (offered.negative) {
        // The most negative value of a signed type has a magnitude one above its maximum.
        if (*magnitude <= i64_max + 1) offered.width = Width::I64;
        else if (*magnitude <= i128_max + 1) offered.width = Width::I128;
        else return std::nullopt;
    } else {
        // A non-negative magnitude always finds a width, ending at U128, so only toml::magnitude's
        // failure refuses it.
        if (*magnitude <= i64_max) offered.width = Width::I64;
        else if (*magnitude <= u64_max) offered.width = Width::U64;
        else if (*magnitude <= i128_max) offered.width = Width::I128;
        else offered.width = Width::U128;
    }
    return offered;
}

std::string integer_decimal(const OfferedInteger& integer) {
    std::string digits;
    uint128 rest = integer.magnitude;
    // Digits are produced least significant first and prepended; the do-while makes zero give "0"
    // rather than an empty string.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
        rest /= 10;
    } while (rest != 0);
    return integer.negative ? "-" + digits : digits;
}

std::expected<std::string, std::string> describe_value(const toml::Value& value) {
    switch (value.type()) {
        case toml::Value::Type::String: return describe_string(*value.string());
        case toml::Value::Type::Integer: {
            const auto offered = offer_integer(*value.integer());
            if (!offered) return std::unexpected(std::string(integer_overflow_message));
            std::string out = "integer `" + integer_decimal(*offered) + "`";
            if (offered->width == OfferedInteger::Width::I128) out += " as i128";
            if (offered->width == OfferedInteger::Width::U128) out += " as u128";
            return out;
        }
        case toml::Value::Type::Float: return "floating point `" + float_decimal(*value.floating()) + "`";
        case toml::Value::Type::Boolean:
            return std::string(*value.boolean() ? "boolean `true`" : "boolean `false`");
        // A date-time is described as "map", the same as a table.
        case toml::Value::Type::DateTime: return std::string("map");
        case toml::Value::Type::Array: return std::string("sequence");
        case toml::Value::Type::Table: return std::string("map");
    }
    // Reached only for a type value outside the listed cases, which is also described as "map".
    return std::string("map");
}

}  // namespace lexora
