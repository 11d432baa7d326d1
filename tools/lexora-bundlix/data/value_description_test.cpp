// How binding messages describe values, and how integers are offered to the
// bindings (i64, u64, i128, u128 or overflow).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "data/value_description.hpp"

namespace {

using namespace lexora;

using lexora::describe_value;

// The number as the description of a float shows it, between "floating point `" and "`".
std::string float_text(double value) {
    // On an error or an unexpected shape it records a non-fatal failure and returns an empty
    // string, so the caller's comparison fails as well.
    const std::string prefix = "floating point `";
    const auto description = describe_value(toml::Value{value, {}});
    if (!description || !description->starts_with(prefix) || !description->ends_with('`')) {
        ADD_FAILURE() << "not a float description: " << (description ? *description : description.error());
        return {};
    }
    // The length leaves out both the prefix and the closing backtick.
    return description->substr(prefix.size(), description->size() - prefix.size() - 1);
}

// The cases check that U+0020 and precomposed or wide characters stay as their own bytes while
// no-break space, format, separator, private-use, unassigned, noncharacter and Grapheme_Extend
// code points are escaped.
TEST(ValueDescription, StringsEscapeQuotesControlsNonPrintablesAndCombiningMarks) {
    const struct {
        std::string value;
        std::string description;
    } cases[] = {
        {"de", R"(string "de")"},
        {"", R"(string "")"},
        {"say \"hi\" \\ 'ok'", R"(string "say \"hi\" \\ 'ok'")"},
        {std::string("\t\r\n\0|", 5), R"(string "\t\r\n\0|")"},
        {"\x01\x1b\x7f", R"(string "\u{1}\u{1b}\u{7f}")"},
        {"e\xCC\x81", R"(string "e\u{301}")"},                 // combining acute accent
        {"\xC3\xA9", "string \"\xC3\xA9\""},                   // precomposed e-acute stays
        {"\xEF\xB8\x8F", R"(string "\u{fe0f}")"},              // variation selector (Grapheme_Extend)
        {"a\xC2\xA0" "b c", R"(string "a\u{a0}b c")"},         // no-break space; the blank stays
        {"\xC2\xAD\xE2\x80\x8B", R"(string "\u{ad}\u{200b}")"},  // soft hyphen, zero-width space (Cf)
        {"\xE2\x80\xA8\xE2\x80\xA9", R"(string "\u{2028}\u{2029}")"},
        {"\xEE\x80\x80", R"(string "\u{e000}")"},              // private use
        {"\xCD\xB8", R"(string "\u{378}")"},                   // unassigned
        {"\xF4\x8F\xBF\xBF", R"(string "\u{10ffff}")"},        // noncharacter
        {"\xF0\x9F\x98\x80 \xE4\xB8\xAD", "string \"\xF0\x9F\x98\x80 \xE4\xB8\xAD\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe_value(toml::Value{c.value, {}}), c.description) << c.description;
    }
}

// 9007199254740993.0 cannot be held by a double and rounds to 2^53 as it is read, so its text is
// ...992; -0.0 keeps its sign while a negative NaN prints as "NaN"; 5e-324, the smallest
// subnormal, needs 323 zeros after the point.
TEST(ValueDescription, FloatsInPlainDecimalWithTheFewestDigits) {
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {1.0, "1.0"},
        {1000.0, "1000.0"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {-123.456, "-123.456"},
        {1e-7, "0.0000001"},
        {1.5e-5, "0.000015"},
        {1e23, "100000000000000000000000.0"},
        {9007199254740993.0, "9007199254740992.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1e300, "1" + std::string(300, '0') + ".0"},
        {5e-324, "0." + std::string(323, '0') + "5"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

// Random 64-bit patterns read as doubles reach subnormals and extreme exponents; the fixed seed
// repeats the same 2000 values on each run.
TEST(ValueDescription, FloatTextsReadBackAsTheSameNumber) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs have no plain decimal text to read back, so they are skipped.
        if (!std::isfinite(value)) continue;
        const std::string text = float_text(value);
        ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        double back = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ec, std::errc()) << text;
        // Comparing bytes instead of values tells -0.0 from 0.0.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
        // No digit too many: the fraction never ends in a zero, except for the ".0" of integers.
        const auto point = text.find('.');
        ASSERT_NE(point, std::string::npos) << text;
        // A size of point + 2 means the text ends in exactly ".0", so "1000.0" passes while a text
        // such as "2.50" would fail.
        EXPECT_TRUE(text.back() != '0' || text.size() == point + 2) << text;
    }
}

// Builds an integer value from its sign, radix and digit text, the form toml::Integer holds.
toml::Value integer(bool negative, unsigned radix, std::string digits) {
    return toml::Value{toml::Integer{negative, radix, std::move(digits)}, {}};
}

// The rows sit on each width boundary: 2^63 - 1 is the last positive i64, 2^63 moves to u64 but
// stays i64 when negative, 2^64 and -(2^63 + 1) move to i128, 2^127 moves to u128, and 2^128 and
// -(2^127 + 1) overflow; the hex and binary rows check that the radix is honoured.
TEST(ValueDescription, IntegersAreOfferedInTheFirstWidthThatHoldsThem) {
    const struct {
        bool negative;
        unsigned radix;
        std::string digits;
        std::string description;  // or the overflow message
    } cases[] = {
        {false, 10, "0", "integer `0`"},
        {true, 10, "0", "integer `0`"},
        {false, 16, "ff", "integer `255`"},
        {true, 2, "101", "integer `-5`"},
        {false, 10, "9223372036854775807", "integer `9223372036854775807`"},
        {true, 10, "9223372036854775808", "integer `-9223372036854775808`"},
        {false, 10, "9223372036854775808", "integer `9223372036854775808`"},  // u64
        {false, 10, "18446744073709551615", "integer `18446744073709551615`"},
        {false, 10, "18446744073709551616", "integer `18446744073709551616` as i128"},
        {true, 10, "9223372036854775809", "integer `-9223372036854775809` as i128"},
        {false, 10, "170141183460469231731687303715884105727",
         "integer `170141183460469231731687303715884105727` as i128"},
        {true, 10, "170141183460469231731687303715884105728",
         "integer `-170141183460469231731687303715884105728` as i128"},
        {false, 10, "170141183460469231731687303715884105728",
         "integer `170141183460469231731687303715884105728` as u128"},
        {false, 16, "ffffffffffffffffffffffffffffffff",
         "integer `340282366920938463463374607431768211455` as u128"},
        {false, 10, "340282366920938463463374607431768211456", "integer number overflowed"},
        {true, 10, "170141183460469231731687303715884105729", "integer number overflowed"},
        {false, 10, std::string(40, '9'), "integer number overflowed"},
    };
    for (const auto& c : cases) {
        const auto d = describe_value(integer(c.negative, c.radix, c.digits));
        EXPECT_EQ(d ? *d : d.error(), c.description) << c.digits;
        // The overflow text must arrive as the error, never as a successful description.
        EXPECT_EQ(d.has_value(), c.description != "integer number overflowed") << c.digits;
    }
}

// A date-time is named "map" like a table, and an array "sequence".
TEST(ValueDescription, OtherFormsAreDescribedByTheirShape) {
    EXPECT_EQ(describe_value(toml::Value{std::string("x\n"), {}}), R"(string "x\n")");
    EXPECT_EQ(describe_value(toml::Value{1e3, {}}), "floating point `1000.0`");
    EXPECT_EQ(describe_value(toml::Value{-std::numeric_limits<double>::infinity(), {}}),
              "floating point `-inf`");
    EXPECT_EQ(describe_value(toml::Value{true, {}}), "boolean `true`");
    EXPECT_EQ(describe_value(toml::Value{false, {}}), "boolean `false`");
    EXPECT_EQ(describe_value(toml::Value{toml::DateTime{}, {}}), "map");
    EXPECT_EQ(describe_value(toml::Value{toml::Array{}, {}}), "sequence");
    EXPECT_EQ(describe_value(toml::Value{toml::Table{}, {}}), "map");
}

}  // namespace
