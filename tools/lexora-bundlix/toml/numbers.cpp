/*
 * Reads TOML integers and floats from the run of token characters at the cursor. The cursor is
 * moved past the whole run first, and every error reports that run's span. Integers are not
 * converted: they are kept as lower-case digit strings with their radix and sign. Floats are
 * rebuilt without underscores and converted with std::from_chars. An out-of-range result is then
 * sorted by magnitude into overflow, which is an error, or underflow, which becomes a signed zero.
 */
#include "toml/numbers.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "text/ascii.hpp"

namespace lexora::toml::detail {

namespace {

bool is_radix_digit(char c, unsigned radix) {
    switch (radix) {
        case 2: return c == '0' || c == '1';
        case 8: return c >= '0' && c <= '7';
        case 10: return is_digit(c);
        // Every radix other than 2, 8 and 10 is treated as hexadecimal.
        default: return text::is_hex_digit(c);
    }
}

// Reads digits of a radix with single underscores between them, from `token[i]`,
// appending the digits (hex in lower case). Returns the position after them, or
// nothing when there is no digit or an underscore is misplaced.
std::optional<std::size_t> scan_digits(std::string_view token, std::size_t i, unsigned radix,
                                       std::string& out) {
    // A digit must come first, and each underscore must have a digit after it. "1_000" appends
    // "1000", while "1__0", "1_" and "_1" give nothing.
    if (i >= token.size() || !is_radix_digit(token[i], radix)) return std::nullopt;
    for (;;) {
        out.push_back(text::to_ascii_lower(token[i]));
        ++i;
        if (i >= token.size()) return i;
        if (token[i] == '_') {
            ++i;
            if (i >= token.size() || !is_radix_digit(token[i], radix)) return std::nullopt;
        } else if (!is_radix_digit(token[i], radix)) {
            return i;
        }
    }
}

// Whether a nonzero decimal significand with `integer_digits` (leading zeros
// dropped; 0 when the integer part is zero), `leading_fraction_zeros` and the given
// exponent has a magnitude of at least one: only those overflow a double.
bool at_least_one(std::size_t integer_digits, std::size_t leading_fraction_zeros, long long exponent) {
    // This works because the significand is roughly 0.ddd × 10^(scale + exponent). For 1.5e308,
    // the scale is 1 and 1 + 308 > 0, so it overflows. For 0.001e2, the scale is -2 and -2 + 2 =
    // 0, so the value 0.1 is below one and underflows.
    const long long scale = integer_digits > 0 ? static_cast<long long>(integer_digits)
                                               : -static_cast<long long>(leading_fraction_zeros);
    return scale + exponent > 0;
}

}  // namespace

Value read_number(Cursor& cursor) {
    const std::size_t start = cursor.pos();
    const std::size_t end = cursor.token_end(start);
    // When there are no token characters, the span covers one character so the error still points
    // somewhere.
    const Span span{start, end > start ? end : cursor.char_span(start).end};
    const std::string_view token = cursor.text().substr(start, end - start);
    const auto invalid = [&] {
        // A token that starts with something other than a digit or sign, such as "infinity", is
        // reported as a value. "+x" is reported as a number.
        const bool word = !token.empty() && !is_digit(token[0]) && token[0] != '+' && token[0] != '-';
        cursor.fail(word ? "invalid value" : "invalid number", span);
    };
    // The cursor is moved before validation, which is harmless because every failure throws.
    cursor.set_pos(end);

    std::size_t i = 0;
    bool negative = false, signed_ = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        signed_ = true;
        ++i;
    }
    const std::string_view rest = token.substr(i);
    // Only these exact words are accepted after the optional sign. "-nan" is produced by negating
    // the NaN.
    if (rest == "inf" || rest == "nan") {
        double value = rest == "inf" ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
        return Value{negative ? -value : value, span};
    }

    Integer integer;
    integer.negative = negative;
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'o' || rest[1] == 'b')) {
        // Prefixed integers take no sign, so "+0x1" is rejected.
        if (signed_) invalid();
        integer.radix = rest[1] == 'x' ? 16 : rest[1] == 'o' ? 8 : 2;
        const auto after = scan_digits(token, i + 2, integer.radix, integer.digits);
        // The digits must fill the rest of the token, so "0x1.0" fails at the '.'.
        if (!after || *after != token.size()) invalid();
        return Value{std::move(integer), span};
    }

    // Decimal: an integer, or a float with a fraction and/or an exponent.
    const auto after_integer = scan_digits(token, i, 10, integer.digits);
    if (!after_integer) invalid();
    // A single "0" is allowed, but "01" and "-01" are rejected.
    if (integer.digits.size() > 1 && integer.digits[0] == '0') {
        cursor.fail("leading zeros are not allowed", span);
    }
    i = *after_integer;
    if (i == token.size()) return Value{std::move(integer), span};

    std::string fraction, exponent_digits;
    bool exponent_negative = false;
    if (token[i] == '.') {
        const auto after = scan_digits(token, i + 1, 10, fraction);
        if (!after) invalid();
        i = *after;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) exponent_negative = token[i++] == '-';
        const auto after = scan_digits(token, i, 10, exponent_digits);
        if (!after) invalid();
        i = *after;
    } else if (fraction.empty()) {
        // A decimal that is followed by something other than a fraction or an exponent, such as
        // "12a", is invalid.
        invalid();
    }
    if (i != token.size()) invalid();

    // The number without underscores, for the conversion.
    std::string plain;
    plain.reserve(token.size() + 2);
    if (negative) plain.push_back('-');
    plain += integer.digits;
    if (!fraction.empty()) plain.append(".").append(fraction);
    if (!exponent_digits.empty()) plain.append(exponent_negative ? "e-" : "e").append(exponent_digits);

    double value = 0;
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Either too large (an error) or too small (rounds to zero).
        long long exponent = 0;
        // The loop stops once the exponent passes 1,000,000,000. That keeps the value within long
        // long and is already far past any double's range.
        for (const char c : exponent_digits) {
            exponent = exponent * 10 + (c - '0');
            if (exponent > 1'000'000'000) break;
        }
        if (exponent_negative) exponent = -exponent;
        // An integer part of "0" counts as no digits, so the leading zeros of the fraction set the
        // scale.
        const std::size_t integer_digits = integer.digits == "0" ? 0 : integer.digits.size();
        // npos means the fraction is empty or all zeros, so its full length is used.
        const std::size_t fraction_zeros = fraction.find_first_not_of('0');
        if (at_least_one(integer_digits,
                         fraction_zeros == std::string::npos ? fraction.size() : fraction_zeros, exponent)) {
            cursor.fail("floating-point number overflowed", span);
        }
        // Underflow keeps the sign: "-1e-400" gives -0.0.
        value = negative ? -0.0 : 0.0;
    } else if (ec != std::errc{} || ptr != plain.data() + plain.size()) {
        invalid();
    }
    return Value{value, span};
}

}  // namespace lexora::toml::detail
