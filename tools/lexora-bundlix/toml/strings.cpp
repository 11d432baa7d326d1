#include "toml/strings.hpp"

#include "text/ascii.hpp"
#include "text/byte_words.hpp"
#include "text/utf8.hpp"

namespace lexora::toml::detail {

namespace {

// Printable ASCII that needs no attention in any string form except for the
// quote and backslash, which the callers test first.
inline bool is_plain(unsigned char c) { return c >= 0x20 && c < 0x7F; }

// The first position from `pos` whose byte is not plain, is `quote`, or (with escapes) is a
// backslash; the end when there is none. Eight bytes are looked at at a time while none is.
std::size_t skip_plain(std::string_view text, std::size_t pos, char quote, bool escapes) {
    namespace words = text::byte_words;
    const auto q = static_cast<unsigned char>(quote);
    while (pos + sizeof(words::Word) <= text.size()) {
        const words::Word x = words::load(text, pos);
        const words::Word attention = words::non_ascii(x) | words::below(x, 0x20) | words::equal(x, 0x7F) |
                                      words::equal(x, q) | (escapes ? words::equal(x, '\\') : 0);
        if (attention != 0) {
            if (const auto first = words::first_flagged(attention)) return pos + *first;
            break;  // the bytes are looked at one by one below
        }
        pos += sizeof x;
    }
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (!is_plain(c) || c == q || (escapes && c == '\\')) break;
        ++pos;
    }
    return pos;
}

// Decodes the escape whose backslash stands at `pos`, appends it and returns the
// position after it.
std::size_t read_escape(const Cursor& cursor, std::size_t pos, std::string& out) {
    const std::string_view text = cursor.text();
    const int e = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : -1;
    switch (e) {
        case 'b': out.push_back('\b'); return pos + 2;
        case 't': out.push_back('\t'); return pos + 2;
        case 'n': out.push_back('\n'); return pos + 2;
        case 'f': out.push_back('\f'); return pos + 2;
        case 'r': out.push_back('\r'); return pos + 2;
        case 'e': out.push_back('\x1B'); return pos + 2;
        case '"': out.push_back('"'); return pos + 2;
        case '\\': out.push_back('\\'); return pos + 2;
        case 'x':
        case 'u':
        case 'U': {
            const std::size_t count = e == 'x' ? 2 : e == 'u' ? 4 : 8;
            char32_t code_point = 0;
            std::size_t p = pos + 2;
            for (std::size_t i = 0; i < count; ++i, ++p) {
                const int digit =
                    p < text.size() ? text::hex_digit_value(static_cast<unsigned char>(text[p])) : -1;
                if (digit < 0) cursor.fail("invalid escape sequence", Span{pos, cursor.char_span(p).end});
                code_point = code_point << 4 | static_cast<char32_t>(digit);
            }
            if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
                cursor.fail("invalid unicode escape", Span{pos, p});
            }
            text::append(out, code_point);
            return p;
        }
        default: cursor.fail("invalid escape sequence", Span{pos, cursor.char_span(pos + 1).end});
    }
}

// Moves past a character of a one-line string that is neither printable ASCII
// nor a quote or backslash: a UTF-8 sequence or a tab. A line end or another
// control character ends the string in an error.
std::size_t skip_other_char(const Cursor& cursor, std::size_t start, std::size_t pos) {
    const std::string_view text = cursor.text();
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80) return pos + cursor.utf8_length(pos);
    if (c == '\t') return pos + 1;
    if (c == '\n' || (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')) {
        cursor.fail("unterminated string", Span{start, pos});
    }
    if (c == '\r') cursor.fail_lone_carriage_return(pos);
    cursor.fail_control_character(pos, "string");
}

std::string read_basic(Cursor& cursor) {
    const std::string_view text = cursor.text();
    const std::size_t start = cursor.pos();
    std::string out;
    std::size_t pos = start + 1, run = pos;
    for (;;) {
        pos = skip_plain(text, pos, '"', true);
        if (pos >= text.size()) cursor.fail("unterminated string", Span{start, text.size()});
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == '"') {
            out.append(text.data() + run, pos - run);
            cursor.set_pos(pos + 1);
            return out;
        } else if (c == '\\') {
            out.append(text.data() + run, pos - run);
            pos = run = read_escape(cursor, pos, out);
        } else {
            pos = skip_other_char(cursor, start, pos);
        }
    }
}

std::string read_literal(Cursor& cursor) {
    const std::string_view text = cursor.text();
    const std::size_t start = cursor.pos();
    std::size_t pos = start + 1;
    for (;;) {
        pos = skip_plain(text, pos, '\'', false);
        if (pos >= text.size()) cursor.fail("unterminated string", Span{start, text.size()});
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == '\'') {
            cursor.set_pos(pos + 1);
            return std::string(text.substr(start + 1, pos - start - 1));
        } else {
            pos = skip_other_char(cursor, start, pos);
        }
    }
}

// The multi-line forms share everything but escapes. `quote` is '"' or '\''.
std::string read_multi_line(Cursor& cursor, char quote) {
    const std::string_view text = cursor.text();
    const std::size_t start = cursor.pos();
    const bool escapes = quote == '"';
    std::string out;
    std::size_t pos = start + 3;
    // A newline right after the opening delimiter is not part of the string.
    cursor.set_pos(pos);
    pos += cursor.newline_length();
    std::size_t run = pos;
    for (;;) {
        pos = skip_plain(text, pos, quote, escapes);
        if (pos >= text.size()) cursor.fail("unterminated string", Span{start, text.size()});
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == static_cast<unsigned char>(quote)) {
            std::size_t quotes = 1;
            while (pos + quotes < text.size() && text[pos + quotes] == quote) ++quotes;
            if (quotes < 3) {
                pos += quotes;
                continue;
            }
            // The last three close the string; up to two before them belong to it.
            if (quotes > 5) {
                cursor.fail("too many quotes at the end of a multi-line string", Span{pos, pos + quotes});
            }
            out.append(text.data() + run, pos + quotes - 3 - run);
            cursor.set_pos(pos + quotes);
            return out;
        } else if (c == '\\') {
            if (!escapes) {
                ++pos;
                continue;
            }
            out.append(text.data() + run, pos - run);
            std::size_t p = pos + 1;
            while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
            cursor.set_pos(p);
            if (p < text.size() && (text[p] == '\n' || text[p] == '\r')) {
                // A backslash that ends a line: drop it and all white space and newlines after it.
                for (;;) {
                    cursor.skip_blanks();
                    const std::size_t newline = cursor.newline_length();
                    if (newline == 0) break;
                    cursor.advance(newline);
                }
                pos = run = cursor.pos();
            } else {
                pos = run = read_escape(cursor, pos, out);
            }
        } else if (c == '\n') {
            ++pos;
        } else if (c == '\r') {
            if (pos + 1 >= text.size() || text[pos + 1] != '\n') cursor.fail_lone_carriage_return(pos);
            out.append(text.data() + run, pos - run);
            out.push_back('\n');
            pos = run = pos + 2;
        } else if (c >= 0x80) {
            pos += cursor.utf8_length(pos);
        } else if (c == '\t') {
            ++pos;
        } else {
            cursor.fail_control_character(pos, "string");
        }
    }
}

}  // namespace

std::string read_string(Cursor& cursor) {
    if (cursor.peek() == '"') {
        return cursor.looking_at("\"\"\"") ? read_multi_line(cursor, '"') : read_basic(cursor);
    }
    return cursor.looking_at("'''") ? read_multi_line(cursor, '\'') : read_literal(cursor);
}

std::string read_quoted_key(Cursor& cursor) {
    if (cursor.looking_at("\"\"\"") || cursor.looking_at("'''")) {
        cursor.fail("a key cannot be a multi-line string", Span{cursor.pos(), cursor.pos() + 3});
    }
    return cursor.peek() == '"' ? read_basic(cursor) : read_literal(cursor);
}

}  // namespace lexora::toml::detail
