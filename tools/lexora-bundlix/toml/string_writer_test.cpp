/*
 * Checks append_string in three ways. Tables of texts give the exact TOML each must produce, and
 * byte sweeps cover every control character and every byte from 0x80 up. In a round trip, the
 * project's TOML reader must read each of a large set of generated texts back unchanged. Failure
 * messages show the text through shown, so control bytes stay visible.
 */
#include "toml/string_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "toml/parser.hpp"

namespace {

using namespace std::literals;

std::string written(std::string_view text) {
    std::string out;
    lexora::toml::append_string(out, text);
    return out;
}

// The text as a C++ escape sequence would show it, for failure messages.
std::string shown(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // A backslash is shown in hex too, so a \x in a message always starts an escape and never
        // comes from the text itself.
        if (c < 0x20 || c == 0x7f || c == '\\') {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 0x0f];
        } else {
            out += ch;
        }
    }
    return out;
}

TEST(StringWriter, AppendsToWhatIsThere) {
    std::string out = "name = ";
    lexora::toml::append_string(out, "nl");
    EXPECT_EQ(out, R"(name = "nl")");
}

TEST(StringWriter, WritesTheFirstFormThatSuits) {
    const struct {
        std::string_view text;
        std::string_view toml;
    } cases[] = {
        // 1. Basic: the only escape it can need is the tab.
        {"", R"("")"},
        {"Nederlands", R"("Nederlands")"},
        {"it's", R"("it's")"},
        {"Français de Belgique", R"("Français de Belgique")"},
        {"Русский, 日本語, 😀", R"("Русский, 日本語, 😀")"},
        {"a\tb", R"("a\tb")"},
        {R"(''')", R"("'''")"},
        // 2. Literal: a '"' or a '\' and no '''; a tab stays as it is.
        {R"(Say "hi")", R"('Say "hi"')"},
        {R"(C:\dir\n)", R"('C:\dir\n')"},
        {"\"\t\"", "'\"\t\"'"},
        {R"(""")", R"('"""')"},
        {R"(""""""")", R"('"""""""')"},
        {R"(\"é)", R"('\"é')"},
        // 3. Multi-line basic: a '"' and a ''' or a line feed; no '\', control or three '"'.
        {R"(it's "x")", R"("""it's "x"""")"},
        {R"("it's")", R"(""""it's"""")"},
        {R"(""it's"")", R"("""""it's""""")"},
        {R"(it's ''' "x")", R"("""it's ''' "x"""")"},
        {"it's \"\t\"", R"("""it's "\t"""")"},
        {"a\nb", "\"\"\"\na\nb\"\"\""},
        {"\n", "\"\"\"\n\n\"\"\""},
        {"\nlead", "\"\"\"\n\nlead\"\"\""},
        {"trail\n", "\"\"\"\ntrail\n\"\"\""},
        {"\"\"\n\"\"", "\"\"\"\n\"\"\n\"\"\"\"\""},
        // 4. A control character or three ''': basic without a line feed...
        {"a\rb", R"("a\rb")"},
        {"\x1b[0m", R"("\u001B[0m")"},
        {"\x7f", R"("\u007F")"},
        {"\0"sv, R"("\u0000")"},
        {"\x1f\x0b\x01", R"("\u001F\u000B\u0001")"},
        {"\b\f", R"("\b\f")"},
        {"\"\\\x01'", R"("\"\\\u0001'")"},
        {"é\x01", R"("é\u0001")"},
        {R"('''\)", R"("'''\\")"},
        {R"(''''"""")", R"("''''\"\"\"\"")"},
        // ... multi-line basic with one: the line feed stays, the CR does not.
        {"a\r\nb", "\"\"\"\na\\r\nb\"\"\""},
        {"'''\n\\", "\"\"\"\n'''\n\\\\\"\"\""},
        {"\t\n\x01", "\"\"\"\n\\t\n\\u0001\"\"\""},
        // 5. Multi-line literal: written as it is.
        {R"(it's C:\)", R"('''it's C:\''')"},
        {R"('x' """)", R"(''''x' """''')"},
        {R"(\'')", R"('''\''''')"},
        {"a\nb\\c", "'''\na\nb\\c'''"},
        {"\\\n", "'''\n\\\n'''"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(c.text), c.toml) << shown(c.text);
    }
}

TEST(StringWriter, EscapesEveryThirdQuoteInARowInMultiLineBasic) {
    // The line feed and the control character force the multi-line basic form.
    const struct {
        std::string_view text;
        std::string_view body;  // between "\"\"\"\n" and "\"\"\""
    } cases[] = {
        {"\n\x01\"", "\n\\u0001\""},
        {"\n\x01\"\"", "\n\\u0001\"\""},
        {"\n\x01\"\"\"", "\n\\u0001\"\"\\\""},
        {"\n\x01\"\"\"\"", "\n\\u0001\"\"\\\"\""},
        {"\n\x01\"\"\"\"\"", "\n\\u0001\"\"\\\"\"\""},
        {"\n\x01\"\"\"\"\"\"", "\n\\u0001\"\"\\\"\"\"\\\""},
        // Any other character resets the count, an escape too.
        {"\n\x01\"\"x\"", "\n\\u0001\"\"x\""},
        {"\n\x01\"\"\n\"", "\n\\u0001\"\"\n\""},
        {"\n\x01\"\"\\\"", "\n\\u0001\"\"\\\\\""},
        {"\n\x01\"\"\t\"\"", "\n\\u0001\"\"\\t\"\""},
        {"\n\"\"\x01\"", "\n\"\"\\u0001\""},
        // The count starts with the text, not after the opening delimiter.
        {"\"\"\"\n\x01", "\"\"\\\"\n\\u0001"},
    };
    // Every case holds a line feed, so each written string opens with the triple quote and a line
    // feed. The expectation puts both back around the body.
    for (const auto& c : cases) {
        EXPECT_EQ(written(c.text), "\"\"\"\n" + std::string(c.body) + "\"\"\"") << shown(c.text);
    }
}

TEST(StringWriter, EscapesEveryControlCharacterButTabAndLineFeed) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Walks 0x00 to 0x1F and 0x7F, 33 bytes, each one alone as a text.
    for (int byte = 0; byte < 0x80; ++byte) {
        if (byte >= 0x20 && byte != 0x7f) continue;
        const std::string text(1, static_cast<char>(byte));
        std::string expected;
        switch (byte) {
            case '\b': expected = R"("\b")"; break;
            case '\t': expected = R"("\t")"; break;
            // A lone line feed needs the multi-line basic form, and since the text holds a line
            // feed, one follows the opening delimiter, so two appear.
            case '\n': expected = "\"\"\"\n\n\"\"\""; break;
            case '\f': expected = R"("\f")"; break;
            case '\r': expected = R"("\r")"; break;
            // Every other control byte gets a four-digit escape built from its two hex digits;
            // 0x1B gives u001B after the backslash.
            default: expected = std::string(R"("\u00)") + digits[byte >> 4] + digits[byte & 0x0f] + '"';
        }
        EXPECT_EQ(written(text), expected) << "byte " << byte;
    }
}

TEST(StringWriter, LeavesBytesFromEightyHexUpUnchanged) {
    for (int byte = 0x80; byte <= 0xff; ++byte) {
        const char high = static_cast<char>(byte);
        // The trailing 0x01 forces the basic form, so each high byte goes through the escaping
        // path and must come out as it went in. The text need not be valid UTF-8, since it is not
        // parsed.
        const std::string text{'a', high, '\x01'};
        const std::string expected{'"', 'a', high, '\\', 'u', '0', '0', '0', '1', '"'};
        EXPECT_EQ(written(text), expected) << "byte " << byte;
    }
}

// Texts built to trouble the writer: runs of quotes and apostrophes of every length next to what
// forces each form, line feeds, CRLF, every control character, backslashes and UTF-8.
std::vector<std::string> tricky_texts() {
    std::vector<std::string> texts = {
        "", " ", "\n", "\n\n", "\nx", "x\n", "\r\n", "a\r\nb\r\n", "\r", "\n\r", " \n ",
        "\\", "\\\\", "\\n", "\\\n", "x\\", "\\\"", "\\'", "\\u0041", "\\\n  x",
        "é", "日本語", "😀", "Ελληνικά\n\"'", "ü\\ü", "\xc3\xa9\x01",
        "#", "x = 1", "[x]", "\t", "\t\n\t", "a\tb'c\"d",
    };
    // Each of the 32 bytes below 0x20 appears in six settings: alone, between letters, before or
    // after a line feed, between runs of three quotes and apostrophes, and before a backslash.
    for (int byte = 0; byte < 0x20; ++byte) {
        const std::string c(1, static_cast<char>(byte));
        for (const std::string& text : {c, "a" + c + "b", c + "\n", "\n" + c, "\"\"\"" + c + "'''", c + "\\"}) {
            texts.push_back(text);
        }
    }
    for (const std::string text : {"\x7f", "a\x7f\n", "'''\x7f\"\"\""}) texts.push_back(text);
    const std::string salts[] = {"", "'", "\"", "\\", "\n", "\x01", "\r", "'''", "\"\"\"", "\\\n"};
    for (const char quote : {'"', '\''}) {
        // Runs up to seven long go past the five quotes at which the reader refuses a multi-line
        // close. A bare run left too long would therefore close early or be refused, failing the
        // round trip.
        for (std::size_t length = 1; length <= 7; ++length) {
            const std::string run(length, quote);
            for (const std::string& salt : salts) {
                // Eight shapes for each run and salt: 2 quotes, 7 lengths, 10 salts and 8 shapes
                // give 1120 texts.
                for (const std::string& text : {
                         run + salt, salt + run, run + "a" + salt, salt + "a" + run, "a" + run + "b" + salt,
                         salt + "a" + run + "b", run + "a" + run + salt, salt + run + "\n" + run,
                     }) {
                    texts.push_back(text);
                }
            }
        }
    }
    return texts;
}

TEST(StringWriter, TheTomlReaderReadsBackTheText) {
    for (const std::string& text : tricky_texts()) {
        // The written string stands as the value of the only key in a document of its own, which
        // ends in a line feed.
        const std::string document = "x = " + written(text) + "\n";
        const auto parsed = lexora::toml::parse(document);
        if (!parsed) {
            // A refusal is recorded and the next text tried, so one bad form does not hide others.
            // Once a parse succeeds, the ASSERTs below stop the test if the tree lacks the
            // expected shape.
            ADD_FAILURE() << "refused (" << parsed.error().message << "): " << shown(document);
            continue;
        }
        const lexora::toml::Table* root = parsed->table();
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->entries.size(), 1u) << shown(document);
        const std::string* value = root->entries.front().value.string();
        ASSERT_NE(value, nullptr) << shown(document);
        // The reader decodes escapes, turns CRLF into LF and drops the line feed after a
        // multi-line opening. Equality therefore shows that the written form stands for exactly
        // the text.
        EXPECT_EQ(*value, text) << shown(document);
    }
}

}  // namespace
