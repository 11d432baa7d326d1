// The located display of a reading error: line, column, excerpt and carets.
#include <gtest/gtest.h>

#include <string>

#include "data/document_error_display.hpp"

namespace {

using namespace lexora;

using lexora::DocumentError;
using lexora::format_document_error;

// Builds an error with both a span and a text, so every case takes the five-line path. The message
// defaults to "boom", which LinesAndColumns appends to its expected lines.
std::string display(std::string text, std::size_t start, std::size_t end, std::string message = "boom") {
    return format_document_error(DocumentError{std::move(message), toml::Span{start, end}, std::move(text)});
}

// Either part missing on its own is enough to fall back to the message line.
TEST(DocumentErrorDisplay, WithoutSpanOrTextOnlyTheMessageLine) {
    EXPECT_EQ(format_document_error(DocumentError{"duplicate key", std::nullopt, "a = 1\n"}),
              "duplicate key\n");
    EXPECT_EQ(format_document_error(DocumentError{"duplicate key", toml::Span{0, 1}, std::nullopt}),
              "duplicate key\n");
}

TEST(DocumentErrorDisplay, MissingFieldAtAHeaderOnLineTwelve) {
    std::string text;
    for (int i = 1; i <= 11; ++i) text += "# line " + std::to_string(i) + "\n";
    const std::size_t header = text.size();
    text += "[[file]]\nlocale = \"nl\"\n";
    // The 8-byte span covers "[[file]]" exactly, giving eight carets from column 1.
    EXPECT_EQ(display(text, header, header + 8, "missing field `url`"),
              "TOML parse error at line 12, column 1\n"
              "   |\n"
              "12 | [[file]]\n"
              "   | ^^^^^^^^\n"
              "missing field `url`\n");
}

// In the multi-byte cases, byte 12 follows a quote, a two-byte character, a three-byte character,
// a quote and a space; the 9 characters before it put it at column 10. Bytes 4..11 hold 4
// characters, hence four carets. A carriage return is kept in the excerpt because only a line feed
// ends a line.
TEST(DocumentErrorDisplay, LinesAndColumns) {
    const struct {
        const char* name;
        std::string text;
        std::size_t start, end;
        std::string expected;  // lines 1 to 4
    } cases[] = {
        {"indented header", "a = 1\n  [[file]]\n", 8, 16,
         "TOML parse error at line 2, column 3\n  |\n2 |   [[file]]\n  |   ^^^^^^^^\n"},
        {"first byte", "x", 0, 1, "TOML parse error at line 1, column 1\n  |\n1 | x\n  | ^\n"},
        {"empty span", "ab = 1\n", 3, 3, "TOML parse error at line 1, column 4\n  |\n1 | ab = 1\n  |    ^\n"},
        {"span past its line", "k = \"a\nb\"\n", 4, 9,
         "TOML parse error at line 1, column 5\n  |\n1 | k = \"a\n  |     ^^\n"},
        {"multi-byte characters count once", "n = \"\xC3\xA9\xE2\x82\xAC\" x\n", 12, 13,
         "TOML parse error at line 1, column 10\n  |\n1 | n = \"\xC3\xA9\xE2\x82\xAC\" x\n  |          ^\n"},
        {"span over multi-byte characters", "n = \"\xC3\xA9\xE2\x82\xAC\"\n", 4, 11,
         "TOML parse error at line 1, column 5\n  |\n1 | n = \"\xC3\xA9\xE2\x82\xAC\"\n  |     ^^^^\n"},
        {"tab is one character", "\tk = x\n", 5, 6,
         "TOML parse error at line 1, column 6\n  |\n1 | \tk = x\n  |      ^\n"},
        {"carriage return stays in the excerpt", "a = 1\r\nb = ?\r\n", 11, 12,
         "TOML parse error at line 2, column 5\n  |\n2 | b = ?\r\n  |     ^\n"},
        {"span on a line feed", "a = [\nb\n", 5, 6,
         "TOML parse error at line 1, column 6\n  |\n1 | a = [\n  |      ^\n"},
        {"span at the end of a text ending in a line feed", "a = 1\nb = 2\n", 12, 12,
         "TOML parse error at line 2, column 7\n  |\n2 | b = 2\n  |       ^\n"},
        {"span at the end of a text without a final line feed", "a = [", 5, 5,
         "TOML parse error at line 1, column 6\n  |\n1 | a = [\n  |      ^\n"},
        {"empty text", "", 0, 0, "TOML parse error at line 1, column 1\n  |\n1 | \n  | ^\n"},
    };
    // Each case only adds to the expectation the message line that display gives it.
    for (const auto& c : cases) {
        EXPECT_EQ(display(c.text, c.start, c.end), c.expected + "boom\n") << c.name;
    }
}

TEST(DocumentErrorDisplay, TheGutterGrowsWithTheLineNumber) {
    std::string text(99, '\n');
    text += "zzz = 1\n";
    EXPECT_EQ(display(text, 99, 102, "unknown field `zzz`, expected `file`"),
              "TOML parse error at line 100, column 1\n"
              "    |\n"
              "100 | zzz = 1\n"
              "    | ^^^\n"
              "unknown field `zzz`, expected `file`\n");
}

}  // namespace
