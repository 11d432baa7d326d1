/*
 * Tests for toml::parse and the ElementSink overload. Each test parses a document, walks the
 * result with at(), and compares spans, table origins, decoded scalars, or error messages and
 * spans against the text. parse_ok turns a refusal into a non-fatal failure, so a test can go on
 * to its own assertions. spanned() cuts a span back out of the source, so expectations can be
 * written as the text under the span rather than as bare offsets. The final tests feed deep, huge
 * or random input, and check only that an error comes back with a span inside the text.
 */
#include "toml/parser.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace {

using namespace lexora;

using namespace std::literals;
using toml::Span;
using Origin = toml::Table::Origin;

// One step of a path into a tree: a key of a table or an index of an array.
using Step = std::variant<const char*, std::size_t>;

// Result of walking a path: value is null when any step misses, and entry is set only when the
// last step was a key.
struct Found {
    const toml::Value* value = nullptr;
    const toml::TableEntry* entry = nullptr;  // the entry of the last key, if the last step is a key
};

// Walks the steps from the root. A key step needs a table and uses Table::find; an index step
// needs an array and a bounds check. The first mismatch returns an empty Found with both pointers
// null. An empty path gives the root itself with no entry.
Found at(const toml::Value& root, const std::vector<Step>& path) {
    Found found{&root, nullptr};
    for (const Step& step : path) {
        if (const auto* key = std::get_if<const char*>(&step)) {
            const toml::Table* table = found.value->table();
            // A key step on a non-table value counts as a miss, the same as an absent key.
            found.entry = table ? table->find(*key) : nullptr;
            if (!found.entry) return {};
            found.value = &found.entry->value;
        } else {
            const toml::Array* array = found.value->array();
            const std::size_t index = std::get<std::size_t>(step);
            if (!array || index >= array->items.size()) return {};
            found.value = &array->items[index];
            // Cleared so that a path ending in an index never reports the entry of an earlier key.
            found.entry = nullptr;
        }
    }
    return found;
}

// Parses text that the test expects to be valid. A refusal is recorded with its message and the
// document but does not abort the test.
toml::Value parse_ok(std::string_view text) {
    auto result = toml::parse(text);
    if (!result) {
        ADD_FAILURE() << "refused: " << result.error().message << "\n" << text;
        // An empty root table lets the caller go on, so its path lookups miss and its own
        // assertions report the failure.
        return toml::Value{toml::Table{}, Span{}};
    }
    return std::move(*result);
}

// Returns the half-open range [start, end) of text; for "a = 'lit'", Span{4, 9} gives "'lit'".
// start must not exceed text.size().
std::string_view spanned(std::string_view text, Span span) {
    return text.substr(span.start, span.end - span.start);
}

// --- Spans -------------------------------------------------------------------

struct SpanCase {
    // One span expectation: a document, a path into its tree, the expected start and text of the
    // value's span and, optionally, of the last key's span.
    const char* text;
    std::vector<Step> path;
    std::size_t value_start;
    const char* value_text;
    std::size_t key_start;  // ignored when key_text is null
    const char* key_text;
};

TEST(TomlParser, GivesEveryKeyAndValueItsSpan) {
    const std::vector<SpanCase> cases = {
        {"a = \"x\\ty\"\n", {"a"}, 4, "\"x\\ty\"", 0, "a"},
        {"a = 'lit'", {"a"}, 4, "'lit'", 0, "a"},
        {"a = \"\"\"\nx\n\"\"\"\n", {"a"}, 4, "\"\"\"\nx\n\"\"\"", 0, "a"},
        {"a = '''x'''  # c\n", {"a"}, 4, "'''x'''", 0, "a"},
        {"n = +1_000\n", {"n"}, 4, "+1_000", 0, "n"},
        {"f = -6.02e23 ", {"f"}, 4, "-6.02e23", 0, "f"},
        {"f = -inf", {"f"}, 4, "-inf", 0, "f"},
        {"b = true\n", {"b"}, 4, "true", 0, "b"},
        {"d = 1979-05-27 07:32:00Z\n", {"d"}, 4, "1979-05-27 07:32:00Z", 0, "d"},
        {"t = 07:32\n", {"t"}, 4, "07:32", 0, "t"},
        {"arr = [ 1, [2] ]\n", {"arr"}, 6, "[ 1, [2] ]", 0, "arr"},
        {"arr = [ 1, [2] ]\n", {"arr", std::size_t{1}}, 11, "[2]", 0, nullptr},
        {"arr = [\n  1, # one\n  2,\n]\n", {"arr"}, 6, "[\n  1, # one\n  2,\n]", 0, "arr"},
        {"it = { x = 1, y.z = 2 }\n", {"it"}, 5, "{ x = 1, y.z = 2 }", 0, "it"},
        {"it = { x = 1, y.z = 2 }\n", {"it", "y"}, 14, "y", 14, "y"},
        {"it = { x = 1, y.z = 2 }\n", {"it", "y", "z"}, 20, "2", 16, "z"},
        {"x.y.z = 1\n", {"x"}, 0, "x", 0, "x"},
        {"x.y.z = 1\n", {"x", "y"}, 2, "y", 2, "y"},
        {"x . \"y.q\" = 1\n", {"x", "y.q"}, 12, "1", 4, "\"y.q\""},
        {"\"a b\" = 1\n", {"a b"}, 8, "1", 0, "\"a b\""},
        {"'' = 1\n", {""}, 5, "1", 0, "''"},
        {"k = 0\n[server]\nport = 1\n", {"server"}, 6, "[server]", 7, "server"},
        {"[ a . b ]\nc = 1\n", {"a"}, 2, "a", 2, "a"},
        {"[ a . b ]\nc = 1\n", {"a", "b"}, 0, "[ a . b ]", 6, "b"},
        {"[ a . b ]\nc = 1\n", {"a", "b", "c"}, 14, "1", 10, "c"},
        // A table made implicitly and defined later takes the span of the header that defines it.
        {"[a.b]\n[a]\n", {"a"}, 6, "[a]", 7, "a"},
        {"[[file]]\nx = 1\n[[ file ]]\nx = 2\n", {"file"}, 0, "[[file]]", 2, "file"},
        {"[[file]]\nx = 1\n[[ file ]]\nx = 2\n", {"file", std::size_t{0}}, 0, "[[file]]", 0, nullptr},
        {"[[file]]\nx = 1\n[[ file ]]\nx = 2\n", {"file", std::size_t{1}}, 15, "[[ file ]]", 0, nullptr},
        {"[[file]]\nx = 1\n[[ file ]]\nx = 2\n", {"file", std::size_t{1}, "x"}, 30, "2", 26, "x"},
        {"[[a.b]]\n[[a.b]]\n", {"a", "b", std::size_t{1}}, 8, "[[a.b]]", 0, nullptr},
        // A leading byte-order mark is skipped but counts in the offsets.
        {"\xEF\xBB\xBFkey = \"v\"\n", {"key"}, 9, "\"v\"", 3, "key"},
        {"\xEF\xBB\xBF[t]\n", {"t"}, 3, "[t]", 4, "t"},
    };
    // SCOPED_TRACE tags every failure with the document. This matters because several cases share
    // a document and differ only in path.
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.text);
        const toml::Value root = parse_ok(c.text);
        const Found found = at(root, c.path);
        // Stops this case before a missing path is dereferenced.
        ASSERT_NE(found.value, nullptr);
        EXPECT_EQ(found.value->span.start, c.value_start);
        EXPECT_EQ(spanned(c.text, found.value->span), c.value_text);
        // The key span is checked only when the path ends in a key. Array elements (key_text null)
        // have no entry.
        if (c.key_text) {
            ASSERT_NE(found.entry, nullptr);
            EXPECT_EQ(found.entry->key_span.start, c.key_start);
            EXPECT_EQ(spanned(c.text, found.entry->key_span), c.key_text);
        }
    }
}

// A leading BOM or blank lines still give Span{0, 0}, so the root never points at any text.
TEST(TomlParser, RootTableHasTheEmptySpanAtZero) {
    for (const char* text : {"", "\xEF\xBB\xBF", "a = 1\n", "\n\n[t]\n"}) {
        const toml::Value root = parse_ok(text);
        ASSERT_NE(root.table(), nullptr);
        EXPECT_EQ(root.span, (Span{0, 0}));
        EXPECT_EQ(root.table()->origin, Origin::Root);
    }
}

// --- Origins and arrays of tables ---------------------------------------------

TEST(TomlParser, RecordsHowEachTableWasMade) {
    // Each line makes tables in a different way: a dotted key, an inline table with a dotted key
    // inside, an inline table inside a static array, a header with an implicit parent, and two
    // array-of-tables headers.
    const char* text =
        "dotted.x = 1\n"
        "inline = { a = 1, sub.b = 2 }\n"
        "static = [{ c = 1 }]\n"
        "[parent.child]\n"
        "[[list]]\n"
        "[[list]]\n";
    const toml::Value root = parse_ok(text);
    // Empty path is the root itself. Tables inside an inline table that dotted keys open are
    // Implicit, not Inline.
    const struct {
        std::vector<Step> path;
        Origin origin;
    } tables[] = {
        {{}, Origin::Root},
        {{"dotted"}, Origin::Implicit},
        {{"inline"}, Origin::Inline},
        {{"inline", "sub"}, Origin::Implicit},
        {{"static", std::size_t{0}}, Origin::Inline},
        {{"parent"}, Origin::Implicit},
        {{"parent", "child"}, Origin::Header},
        {{"list", std::size_t{0}}, Origin::Header},
        {{"list", std::size_t{1}}, Origin::Header},
    };
    for (const auto& t : tables) {
        const Found found = at(root, t.path);
        ASSERT_NE(found.value, nullptr);
        ASSERT_NE(found.value->table(), nullptr);
        EXPECT_EQ(found.value->table()->origin, t.origin);
    }
    // of_tables tells a [[list]] array from an ordinary array literal, even one whose items are
    // inline tables.
    EXPECT_TRUE(at(root, {"list"}).value->array()->of_tables);
    EXPECT_FALSE(at(root, {"static"}).value->array()->of_tables);
    EXPECT_EQ(at(root, {"list"}).value->array()->items.size(), 2u);
}

// Entries are sorted by raw bytes, so "" comes first and "B" (0x42) precedes "a" (0x61). The
// quoted key's lead byte is above 0x7F, so it sorts after "b".
TEST(TomlParser, KeepsEntriesSortedByKeyBytesAndFindsThem) {
    const toml::Value root = parse_ok("b = 1\n\"\xC3\xA9\" = 2\naa = 3\nB = 4\na = 5\n\"\" = 6\n");
    const toml::Table& table = *root.table();
    std::vector<std::string> keys;
    for (const auto& entry : table.entries) keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "aa", "b", "\xC3\xA9"}));
    EXPECT_EQ(table.find("aa")->value.integer()->digits, "3");
    EXPECT_EQ(table.find("\xC3\xA9")->value.integer()->digits, "2");
    EXPECT_EQ(table.find("c"), nullptr);
    // Lookup is by exact bytes: "A" is absent although "a" exists.
    EXPECT_EQ(table.find("A"), nullptr);
}

// i * 7919 % 2000 visits every value 0..1999 exactly once, since 7919 and 2000 share no factor; i
// = 1 gives k1919 and i = 2 gives k1838. The keys therefore arrive scrambled but without repeats.
TEST(TomlParser, BigTablesFindEveryKeyAndRefuseRepeats) {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text.append("k").append(std::to_string(i * 7919 % 2000)).append(" = ").append(std::to_string(i)) +=
            '\n';
    }
    const toml::Value root = parse_ok(text);
    const toml::Table& table = *root.table();
    ASSERT_EQ(table.entries.size(), 2000u);
    for (int i = 0; i < 2000; ++i)
        ASSERT_NE(table.find(std::string("k").append(std::to_string(i))), nullptr) << i;
    for (std::size_t i = 1; i < table.entries.size(); ++i) {
        // Strict less-than checks sorting and the absence of duplicates together. It is byte
        // order, so "k10" precedes "k2".
        ASSERT_LT(table.entries[i - 1].key, table.entries[i].key);
    }

    // The appended line repeats a key. The error span covers those five key bytes at the start of
    // the new line, which is offset text.size().
    const auto repeated = toml::parse(text + "k1234 = 0\n");
    ASSERT_FALSE(repeated);
    EXPECT_EQ(repeated.error().message, "duplicate key");
    EXPECT_EQ(repeated.error().span, (Span{text.size(), text.size() + 5}));
}

// --- Scalars ------------------------------------------------------------------

TEST(TomlParser, HandsOverEachElementOfARootArrayOfTablesOnceItIsComplete) {
    // Takes only root arrays keyed "a" and keeps each element it receives, in arrival order.
    struct Sink : toml::ElementSink {
        bool takes(std::string_view key) const override { return key == "a"; }
        void take(toml::Value&& element) override { taken.push_back(std::move(element)); }
        std::vector<toml::Value> taken;
    } sink;
    // [a.sub] adds to the newest element of a, so the first element is handed over whole when the
    // second [[a]] begins. [[c.a]] is an array under c, not a root array, so it is kept. The third
    // element gains sub and sub.deep and is handed over at the end of the text.
    const std::string doc =
        "[[a]]\nx = 1\n[[b]]\ny = 2\n[a.sub]\nz = 3\n[[a]]\nx = 4\n[[c.a]]\n[[a]]\n[a.sub]\n[[a.sub.deep]]\n";
    const auto root = toml::parse(doc, sink);
    ASSERT_TRUE(root.has_value()) << root.error().message;
    // Each element whole, with what later headers added to it, in document order.
    ASSERT_EQ(sink.taken.size(), 3u);
    EXPECT_EQ(at(sink.taken[0], {"x"}).value->integer()->digits, "1");
    EXPECT_EQ(at(sink.taken[0], {"sub", "z"}).value->integer()->digits, "3");
    EXPECT_EQ(at(sink.taken[1], {"x"}).value->integer()->digits, "4");
    // 0uz is a std::size_t literal, so it selects an array index rather than a key.
    EXPECT_EQ(at(sink.taken[2], {"sub", "deep", 0uz}).value->table()->entries.size(), 0u);
    // An element's span is its own [[a]] header, here the last one in the document.
    EXPECT_EQ(sink.taken[2].span, (Span{doc.rfind("[[a]]"), doc.rfind("[[a]]") + 5}));
    // What stays in the tree: an empty table of the same span for each element; other arrays whole.
    const toml::Array& a = *at(*root, {"a"}).value->array();
    ASSERT_EQ(a.items.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Each handed-over element leaves an empty table behind in the tree, with the same span as
        // the element taken.
        EXPECT_TRUE(a.items[i].table()->entries.empty());
        EXPECT_EQ(a.items[i].span, sink.taken[i].span);
    }
    EXPECT_EQ(at(*root, {"b", 0uz, "y"}).value->integer()->digits, "2");
    // The array named "a" under c survives, because takes() is asked only about root arrays.
    EXPECT_NE(at(*root, {"c", "a", 0uz}).value, nullptr);

    // Elements complete before a later fault are handed over all the same; the result is the fault.
    Sink again;
    // The second [[a]] completes the first element before the missing value fails the parse, so
    // exactly one element is taken.
    EXPECT_FALSE(toml::parse("[[a]]\nx = 1\n[[a]]\nx = \n", again).has_value());
    EXPECT_EQ(again.taken.size(), 1u);
}

// Integers keep only sign, radix and digits. The "+" sign, the base prefix and underscores are
// dropped, hex digits are lowercased, leading zeros after a prefix stay ("00ff"), and length is
// unbounded.
TEST(TomlParser, KeepsIntegersAsWritten) {
    const struct {
        const char* literal;
        bool negative;
        unsigned radix;
        const char* digits;
    } cases[] = {
        {"42", false, 10, "42"},
        {"+42", false, 10, "42"},
        {"-17", true, 10, "17"},
        {"-0", true, 10, "0"},
        {"1_000_000", false, 10, "1000000"},
        {"0xDEAD_beef", false, 16, "deadbeef"},
        {"0x00ff", false, 16, "00ff"},
        {"0o755", false, 8, "755"},
        {"0b1010_0101", false, 2, "10100101"},
        {"1234567890123456789012345678901234567890", false, 10, "1234567890123456789012345678901234567890"},
        {"-99999999999999999999999999999999999999999", true, 10, "99999999999999999999999999999999999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        const toml::Value root = parse_ok(std::string("n = ") + c.literal + "\n");
        const toml::Integer* integer = root.table()->find("n")->value.integer();
        ASSERT_NE(integer, nullptr);
        EXPECT_EQ(integer->negative, c.negative);
        EXPECT_EQ(integer->radix, c.radix);
        EXPECT_EQ(integer->digits, c.digits);
    }
}

// __extension__ keeps pedantic builds from warning about the compiler's 128-bit integer type.
__extension__ using U128 = unsigned __int128;

// magnitude() reads the digit string in its radix into an unsigned 128-bit value, or gives nullopt
// if the value exceeds 2^128 − 1. The sign plays no part: the negative case -2^63 yields 2^63.
TEST(TomlParser, MagnitudeFitsUpTo128Bits) {
    const auto u128_max = ~static_cast<U128>(0);
    EXPECT_EQ(toml::magnitude({false, 10, "0"}), static_cast<U128>(0));
    EXPECT_EQ(toml::magnitude({true, 10, "9223372036854775808"}), static_cast<U128>(1) << 63);
    EXPECT_EQ(toml::magnitude({false, 16, "00ff"}), static_cast<U128>(255));
    EXPECT_EQ(toml::magnitude({false, 8, "777"}), static_cast<U128>(511));
    EXPECT_EQ(toml::magnitude({false, 2, "1010"}), static_cast<U128>(10));
    // 340282366920938463463374607431768211455 is 2^128 − 1, the largest value; adding one
    // overflows.
    EXPECT_EQ(toml::magnitude({false, 10, "340282366920938463463374607431768211455"}), u128_max);
    EXPECT_EQ(toml::magnitude({false, 10, "340282366920938463463374607431768211456"}), std::nullopt);
    EXPECT_EQ(toml::magnitude({false, 16, std::string(32, 'f')}), u128_max);
    // "1" followed by 32 zeros in hex is 2^128, one bit too many. Leading zeros do not count
    // against the width, as the next case shows.
    EXPECT_EQ(toml::magnitude({false, 16, std::string("1").append(32, '0')}), std::nullopt);
    EXPECT_EQ(toml::magnitude({false, 16, std::string("0000").append(32, 'f')}), u128_max);
}

// The value check alone cannot tell -0.0 from 0.0, since they compare equal. The signbit
// comparison catches a lost sign.
TEST(TomlParser, ReadsFloatsAsDoubles) {
    const struct {
        const char* literal;
        double value;
    } cases[] = {
        {"1.5", 1.5},
        {"-0.0", -0.0},
        {"6.626e-34", 6.626e-34},
        {"1_000.000_1", 1000.0001},
        {"1E+3", 1000.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"5e-324", 5e-324},  // subnormal
        {"1e-400", 0.0},     // too small: rounds to zero
        {"+inf", INFINITY},
        {"-inf", -INFINITY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        const toml::Value root = parse_ok(std::string("f = ") + c.literal + "\n");
        const double* value = root.table()->find("f")->value.floating();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, c.value);
        EXPECT_EQ(std::signbit(*value), std::signbit(c.value));
    }
    // NaN never compares equal to itself, so each spelling is checked with isnan instead.
    for (const char* nan : {"nan", "+nan", "-nan"}) {
        const toml::Value root = parse_ok(std::string("f = ") + nan);
        EXPECT_TRUE(std::isnan(*root.table()->find("f")->value.floating())) << nan;
    }
}

// Covers basic escapes, \e and \x escapes, raw UTF-8, literal strings without escapes, and
// multi-line strings. In a multi-line string the newline right after the opening delimiter is
// dropped, CRLF becomes LF, and a line-ending backslash swallows the following whitespace and
// blank lines. Up to two quotes before the closing delimiter belong to the content.
TEST(TomlParser, DecodesEveryStringForm) {
    const struct {
        const char* literal;
        const char* decoded;
    } cases[] = {
        {R"("a\tb\n\"q\" \\ \b\f\r")", "a\tb\n\"q\" \\ \b\f\r"},
        {R"("\e[0m \x41\xe9 \u00E9 \U0001F600")", "\x1B[0m A\xC3\xA9 \xC3\xA9 \xF0\x9F\x98\x80"},
        {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},
        {R"('C:\no\escapes')", R"(C:\no\escapes)"},
        {"\"\"\"\nfirst\nsecond\"\"\"", "first\nsecond"},
        {"\"\"\"\r\nwindows\r\nlines\"\"\"", "windows\nlines"},
        {"\"\"\"one \\\n    \n   two\"\"\"", "one two"},
        {"\"\"\"ends with quotes\"\"\"\"\"", "ends with quotes\"\""},
        {"\"\"\"a \"\" b\"\"\"", "a \"\" b"},
        {"'''\n raw \\n '' '''", " raw \\n '' "},
        {"''''quoted'''''", "'quoted''"},
        {"\"\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        const toml::Value root = parse_ok(std::string("s = ") + c.literal + "\n");
        const std::string* value = root.table()->find("s")->value.string();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, c.decoded);
    }
}

// Content starts at offset 5, after "s = " and the opening quote, so offsets 0..19 move each
// boundary byte through at least two 8-byte or 16-byte positions.
TEST(TomlParser, FindsEveryStringBoundaryWhereverItFalls) {
    // Plain runs are scanned several bytes at a time: put each byte that ends a run at every offset.
    for (std::size_t offset = 0; offset < 20; ++offset) {
        const std::string run(offset, 'x');
        SCOPED_TRACE(offset);
        const struct {
            std::string literal;
            std::string decoded;
        } good[] = {
            {'"' + run + '"', run},
            {'"' + run + "\\\"" + run + '"', run + '"' + run},
            {'"' + run + "\\t\\u00e9" + run + '"', run + "\t\xC3\xA9" + run},
            {'"' + run + "\xC3\xA9\t" + run + '"', run + "\xC3\xA9\t" + run},
            {"'" + run + "\\\"" + run + "'", run + "\\\"" + run},
            {"\"\"\"" + run + "\"" + run + "\"\"\"", run + '"' + run},
            {"'''" + run + "\\" + run + "'''", run + "\\" + run},
        };
        for (const auto& c : good) {
            const auto root = toml::parse("s = " + c.literal + "\n");
            ASSERT_TRUE(root.has_value()) << c.literal << ": " << root.error().message;
            EXPECT_EQ(*root->table()->find("s")->value.string(), c.decoded) << c.literal;
        }
        // Control bytes and DEL are refused in basic and literal strings at the byte itself (5 +
        // offset). A raw newline is reported at the opening quote, offset 4.
        for (const char bad : {'\x01', '\x1F', '\x7F', '\n'}) {
            for (const char quote : {'"', '\''}) {
                const std::string doc = std::string("s = ") + quote + run + bad + run + quote + "\n";
                const auto root = toml::parse(doc);
                ASSERT_FALSE(root.has_value()) << doc;
                EXPECT_EQ(root.error().span->start, bad == '\n' ? 4 : 5 + offset) << doc;
            }
        }
        // A byte that cannot start UTF-8 is reported at its own offset, not at the string's start.
        const auto invalid = toml::parse("s = \"" + run + "\xFF" + run + "\"\n");
        ASSERT_FALSE(invalid.has_value());
        EXPECT_EQ(invalid.error().message, "invalid UTF-8");
        EXPECT_EQ(invalid.error().span->start, 5 + offset);
    }
}

// Offsets are stored in minutes, so -07:30 gives -(7 × 60 + 30) = -450. Fraction digits past the
// ninth are cut, not rounded: .1234567891234 gives 123456789. A leap second 60, lowercase t and z,
// and omitted seconds are accepted.
TEST(TomlParser, ReadsDateTimes) {
    using Kind = toml::DateTime::Kind;
    const struct {
        const char* literal;
        toml::DateTime expected;
    } cases[] = {
        {"1979-05-27T07:32:00Z", {Kind::OffsetDateTime, 1979, 5, 27, 7, 32, 0, 0, 0}},
        {"1979-05-27 00:32:00.999999-07:30",
         {Kind::OffsetDateTime, 1979, 5, 27, 0, 32, 0, 999'999'000, -450}},
        {"1979-05-27t07:32z", {Kind::OffsetDateTime, 1979, 5, 27, 7, 32, 0, 0, 0}},
        {"2024-02-29T23:59:60.1234567891234", {Kind::LocalDateTime, 2024, 2, 29, 23, 59, 60, 123'456'789, 0}},
        {"2000-02-29", {Kind::LocalDate, 2000, 2, 29, 0, 0, 0, 0, 0}},
        {"00:00:00.5", {Kind::LocalTime, 0, 0, 0, 0, 0, 0, 500'000'000, 0}},
        {"13:37", {Kind::LocalTime, 0, 0, 0, 13, 37, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        const toml::Value root = parse_ok(std::string("d = ") + c.literal + "\n");
        const toml::DateTime* dt = root.table()->find("d")->value.datetime();
        ASSERT_NE(dt, nullptr);
        EXPECT_EQ(dt->kind, c.expected.kind);
        // Date fields are compared only for kinds that have a date. For a local time the expected
        // values give none.
        if (dt->kind != Kind::LocalTime) {
            EXPECT_EQ(dt->year, c.expected.year);
            EXPECT_EQ(dt->month, c.expected.month);
            EXPECT_EQ(dt->day, c.expected.day);
        }
        EXPECT_EQ(dt->hour, c.expected.hour);
        EXPECT_EQ(dt->minute, c.expected.minute);
        EXPECT_EQ(dt->second, c.expected.second);
        EXPECT_EQ(dt->nanosecond, c.expected.nanosecond);
        EXPECT_EQ(dt->offset_minutes, c.expected.offset_minutes);
    }
}

// --- Errors -------------------------------------------------------------------

struct ErrorCase {
    // Expected message, span start and the text under the span, for a document that must be
    // refused.
    const char* text;
    const char* message;
    std::size_t start;
    const char* spanned_text;  // the text under the error's span
};

// Each case must fail with the exact message and a span that both starts and covers as given. A
// failed ASSERT returns from this helper, so the remaining cases of that call are skipped.
void expect_errors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = toml::parse(c.text);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, c.message);
        ASSERT_TRUE(result.error().span);
        EXPECT_EQ(result.error().span->start, c.start);
        EXPECT_EQ(spanned(c.text, *result.error().span), c.spanned_text);
    }
}

// The span points at the key that repeats a definition. For "[a.b]\n[a]\n[a]\n", the implicit a is
// defined by the first [a], and the second [a] fails at offset 11. Inline tables, static arrays
// and header-made tables are closed to later dotted keys and headers.
TEST(TomlParser, RefusesEveryRedefinitionAsDuplicateKey) {
    expect_errors({
        {"a = 1\na = 2\n", "duplicate key", 6, "a"},
        {"a = 1\n\"a\" = 2\n", "duplicate key", 6, "\"a\""},
        {"a = 1\n'a'.b = 2\n", "duplicate key", 6, "'a'"},
        {"t = { x = 1, x = 2 }", "duplicate key", 13, "x"},
        {"t = { x.y = 1, x = 2 }", "duplicate key", 15, "x"},
        {"[t]\n[t]\n", "duplicate key", 5, "t"},
        {"[a.b]\n[a]\n[a]\n", "duplicate key", 11, "a"},
        {"[a]\nb = 1\n[a.b]\n", "duplicate key", 13, "b"},
        {"a.b = 1\n[a]\n", "duplicate key", 9, "a"},
        {"[x]\na.b = 1\n[x.a]\n", "duplicate key", 15, "a"},
        // Dotted keys extend only tables that dotted keys made, not those made by headers.
        {"[a.b.c]\n[a]\nb.c.d = 1\n", "duplicate key", 12, "b"},
        {"[a.b.c]\n[a]\nb.x = 1\n", "duplicate key", 12, "b"},
        {"t = { a = 1 }\nt.b = 2\n", "duplicate key", 14, "t"},
        {"t = { a = 1 }\n[t.b]\n", "duplicate key", 15, "t"},
        {"x = [1]\n[[x]]\n", "duplicate key", 10, "x"},
        {"x = [{}]\n[x.y]\n", "duplicate key", 10, "x"},
        {"[[x]]\n[x]\n", "duplicate key", 7, "x"},
        {"[x]\n[[x]]\n", "duplicate key", 6, "x"},
        {"[[x.y]]\n[x]\ny.z = 1\n", "duplicate key", 12, "y"},
        {"[a.b]\n[[a]]\n", "duplicate key", 8, "a"},
        {"a = true\n[[a]]\n", "duplicate key", 11, "a"},
    });
}

TEST(TomlParser, ReportsTheFirstErrorWithItsSpan) {
    expect_errors({
        {"a = \"abc", "unterminated string", 4, "\"abc"},
        {"a = \"abc\nb = 1\n", "unterminated string", 4, "\"abc"},
        {"a = \"\"\"abc\n", "unterminated string", 4, "\"\"\"abc\n"},
        {"a = \"x\\qy\"", "invalid escape sequence", 6, "\\q"},
        {"a = \"\\u12G4\"", "invalid escape sequence", 5, "\\u12G"},
        {"a = \"\\uD800\"", "invalid unicode escape", 5, "\\uD800"},
        {"a = \"\"\"x\\  y\"\"\"", "invalid escape sequence", 8, "\\ "},
        {"a = \"\"\"x\"\"\"\"\"\"", "too many quotes at the end of a multi-line string", 8, "\"\"\"\"\"\""},
        {"a = 1x\n", "invalid number", 4, "1x"},
        {"a = 0012\n", "leading zeros are not allowed", 4, "0012"},
        {"a = 1__0\n", "invalid number", 4, "1__0"},
        {"a = -0x10\n", "invalid number", 4, "-0x10"},
        {"a = 1.\n", "invalid number", 4, "1."},
        {"a = 1e309\n", "floating-point number overflowed", 4, "1e309"},
        {"a = -1_000e306\n", "floating-point number overflowed", 4, "-1_000e306"},
        {"a = truth\n", "invalid value", 4, "truth"},
        {"a = 2023-02-29\n", "invalid date-time", 4, "2023-02-29"},
        {"a = 2100-02-29T00:00:00Z\n", "invalid date-time", 4, "2100-02-29T00:00:00Z"},
        {"a = 07:60:00\n", "invalid date-time", 4, "07:60:00"},
        {"a = 1979-05-27T07:32:00+24:00\n", "invalid date-time", 4, "1979-05-27T07:32:00+24:00"},
        {"a = 12:13:14.\n", "invalid date-time", 4, "12:13:14."},
        {"a 1\n", "expected `=`", 2, "1"},
        {"a = 1 2\n", "expected a newline", 6, "2"},
        {"a =\n", "expected a value", 3, "\n"},
        {"a = \n", "expected a value", 4, "\n"},
        {"a = 1\n= 2\n", "expected a key", 6, "="},
        {"a = [1 2]\n", "expected `,` or `]`", 7, "2"},
        {"a = [1,,]\n", "expected a value", 7, ","},
        {"a = {x = 1 y = 2}\n", "expected `,` or `}`", 11, "y"},
        {"a = {,}\n", "expected a key", 5, ","},
        {"[a\n", "expected `]`", 2, "\n"},
        {"[[a]\n", "expected `]]`", 4, "\n"},
        {"[a] x\n", "expected a newline", 4, "x"},
        {"[\"\"\"a\"\"\"]\n", "a key cannot be a multi-line string", 1, "\"\"\""},
        {"a = \"\xFF\"\n", "invalid UTF-8", 5, "\xFF"},
        {"a = \"\xED\xA0\x80\"\n", "invalid UTF-8", 5, "\xED"},
        {"# \xC3\n", "invalid UTF-8", 2, "\xC3"},
        {"a = 1 # bell\x07\n", "control character in comment", 12, "\x07"},
        {"a = \"\x7F\"\n", "control character in string", 5, "\x7F"},
        {"a = 1\rb = 2\n", "carriage return without a line feed", 5, "\r"},
        {"s = '''x\ry'''\n", "carriage return without a line feed", 8, "\r"},
        {"a = 1\n\xEF\xBB\xBF", "expected a key", 6, "\xEF\xBB\xBF"},
    });
}

// Only the earliest fault in the text is reported; the later unterminated string and invalid byte
// are never reached in the result.
TEST(TomlParser, ReportsOnlyTheFirstError) {
    const auto result = toml::parse("a = 1\na = 2\nb = \"unterminated\n\xFF");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "duplicate key");
}

// --- Nesting --------------------------------------------------------------------

std::string nested(std::size_t depth, std::string_view open, std::string_view close, std::string_view inner) {
    // For example, nested(2, "[", "]", "1") builds "x = [[1]]\n".
    std::string text = "x = ";
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text + "\n";
}

// Both array and inline-table nesting are accepted at exactly max_nesting_depth and refused at one
// more.
TEST(TomlParser, AcceptsNestingUpToTheLimitAndRefusesDeeper) {
    const std::size_t limit = toml::max_nesting_depth;
    const std::string message = "nesting deeper than " + std::to_string(limit) + " levels";
    for (const auto& [open, close, inner] : {std::tuple{"[", "]", "1"}, std::tuple{"{a=", "}", "1"}}) {
        SCOPED_TRACE(open);
        // The deepest allowed tree is built and destroyed whole.
        EXPECT_TRUE(toml::parse(nested(limit, open, close, inner)));
        const std::string deeper = nested(limit + 1, open, close, inner);
        const auto result = toml::parse(deeper);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, message);
        // The error points at the opener that is one past the limit: 4 + 128 = 132 for "[", and 4
        // + 128 × 3 = 388 for "{a=".
        const std::size_t innermost = 4 + limit * std::string_view(open).size();
        EXPECT_EQ(result.error().span->start, innermost);
    }
    // Tables opened by keys count too: every level of the tree does.
    const auto path = [](std::size_t segments) {
        std::string keys = "a";
        for (std::size_t i = 1; i < segments; ++i) keys += ".a";
        return keys;
    };
    // With limit + 1 segments, the first limit segments open tables and the last names the value.
    // One more segment fails at segment index limit, offset 2 × 128 = 256.
    EXPECT_TRUE(toml::parse(path(limit + 1) + " = 1\n"));  // tables down to the limit, then the value
    const auto too_deep = toml::parse(path(limit + 2) + " = 1\n");
    ASSERT_FALSE(too_deep);
    EXPECT_EQ(too_deep.error().message, message);
    EXPECT_EQ(too_deep.error().span, (Span{2 * limit, 2 * limit + 1}));
    // A header opens a table for every segment, including its last, so [path(limit)] is the
    // deepest accepted header.
    EXPECT_TRUE(toml::parse(std::string("[").append(path(limit)).append("]\n")));
    EXPECT_FALSE(toml::parse(std::string("[").append(path(limit + 1)).append("]\n")));
}

// Five inputs: a million unclosed "[" after "x = ", 250000 nested inline tables, a million "[" as
// a header, a key with a million dots, and a 500001-segment dotted key. Each must come back as an
// error.
TEST(TomlParser, SurvivesHugeNestingAttempts) {
    const std::size_t n = 1'000'000;
    for (const std::string& text : {std::string("x = ").append(n, '['), nested(n / 4, "{a=", "}", "1"),
                                    std::string(n, '['), std::string("a").append(n, '.').append(" = 1"), [&] {
                                        std::string keys = "k";
                                        for (std::size_t i = 0; i < n / 2; ++i) keys += ".k";
                                        return keys + " = 1\n";
                                    }()}) {
        EXPECT_FALSE(toml::parse(text));
    }
}

// --- Robustness -------------------------------------------------------------------

TEST(TomlParser, AnyBytesGiveATreeOrAnError) {
    const std::string seed =
        "\xEF\xBB\xBF# manifest\n"
        "title = \"T\\u00e9st \\x41\"\n"
        "[[file]]\n"
        "locale = 'nl'\n"
        "size = 0x1F_ff\n"
        "when = 1979-05-27T07:32:00.5-07:00\n"
        "list = [1, 2.5e-3, [true, {a.b = \"\"\"x\n\"\"\"}], '''y''',]\n"
        "[a.\"b c\".d]\n"
        "t = { x = -inf, y = 07:32 }\n";
    // The sv literal keeps the embedded \x00. Built from a plain char pointer, the view would end
    // at that byte.
    const std::string_view alphabet =
        "[]{}=.,\"'#\\\n\r\t -+_:0123456789abefinrtuxzTZ\x00\x7F\xC3\xA9\xFF\xED\xEF\xBB\xBF"sv;
    // A fixed seed makes every run produce the same inputs, so a failure can be reproduced.
    std::mt19937 rng(12345);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    // The loop stops at 30000 rounds or after ten seconds, whichever comes first, to bound test
    // time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int round = 0; round < 30'000 && std::chrono::steady_clock::now() < deadline; ++round) {
        std::string text;
        // One round in three builds up to 79 fresh bytes, about a quarter of them drawn from all
        // 256 values.
        if (round % 3 == 0) {
            // Random bytes, mostly from TOML's own alphabet.
            const std::size_t size = pick(80);
            for (std::size_t i = 0; i < size; ++i) {
                text.push_back(pick(4) == 0 ? static_cast<char>(pick(256)) : alphabet[pick(alphabet.size())]);
            }
        } else {
            // The seed with a few bytes replaced, inserted or removed.
            text = seed;
            // Makes one to four edits, each a replace, insert or erase at an offset below the
            // current size, so every position is valid for all three operations.
            for (std::size_t edits = 1 + pick(4); edits > 0; --edits) {
                const std::size_t at = pick(text.size());
                const char c = pick(3) == 0 ? static_cast<char>(pick(256)) : alphabet[pick(alphabet.size())];
                switch (pick(3)) {
                    case 0: text[at] = c; break;
                    case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                    default: text.erase(at, 1); break;
                }
            }
        }
        // Valid or not, the only demands are a result and, when an error carries a span, a span
        // that is ordered and lies within the text.
        const auto result = toml::parse(text);
        if (!result && result.error().span) {
            ASSERT_LE(result.error().span->start, result.error().span->end) << text;
            ASSERT_LE(result.error().span->end, text.size()) << text;
        }
    }
}

}  // namespace
