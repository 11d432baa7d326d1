/*
 * Writes a text as a TOML string value, picking its form from one scan for quotes, backslashes,
 * line feeds and control characters. form_of picks the first form that suits, append_basic_body
 * does the escaping both basic forms share, and append_string adds the delimiters. In a multi-line
 * form it also adds a line feed after the opening delimiter whenever the text holds one, and a
 * TOML reader drops that line feed again.
 */
#include "toml/string_writer.hpp"

namespace lexora::toml {

namespace {

// Tab may stand raw in every form and line feed in the multi-line ones, so neither counts here; a
// carriage return does.
bool is_control(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7f; }

bool has_run_of_three(std::string_view text, char quote) {
    return text.find(std::string(3, quote)) != std::string_view::npos;
}

enum class Form { basic, literal, multi_line_basic, multi_line_literal };

Form form_of(std::string_view text) {
    bool has_double = false, has_single = false, has_backslash = false, has_newline = false, has_control = false;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        has_double |= c == '"';
        has_single |= c == '\'';
        has_backslash |= c == '\\';
        has_newline |= c == '\n';
        has_control |= is_control(c);
    }
    if (!has_double && !has_backslash && !has_newline && !has_control) return Form::basic;
    if (!has_single && !has_newline && !has_control) return Form::literal;
    if (!has_backslash && !has_control && !has_run_of_three(text, '"')) return Form::multi_line_basic;
    // Only escapes can carry a control character or three ''' in a row. For example, ''' followed
    // by a backslash fails the first three steps and, having no line feed, becomes basic.
    if (has_control || has_run_of_three(text, '\'')) return has_newline ? Form::multi_line_basic : Form::basic;
    // Here the text has a backslash or three '"' in a row, but no control character and no three
    // '''.
    return Form::multi_line_literal;
}

// The escape of a character both basic forms write the same way, or nothing.
const char* common_escape(unsigned char c) {
    switch (c) {
        case '\b': return "\\b";
        case '\t': return "\\t";
        case '\f': return "\\f";
        case '\r': return "\\r";
        case '\\': return "\\\\";
        default: return nullptr;
    }
}

void append_unicode_escape(std::string& out, unsigned char c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\u00";
    out += digits[c >> 4];
    out += digits[c & 0x0f];
}

void append_basic_body(std::string& out, std::string_view text, bool multi_line) {
    int quotes_in_a_row = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"') {
            // Three bare '"' would close a multi-line string, so every third one in a row is
            // escaped and the count restarts. A run of five comes out as two bare, one escaped and
            // two bare.
            if (!multi_line || quotes_in_a_row == 2) {
                out += "\\\"";
                quotes_in_a_row = 0;
            } else {
                out += '"';
                ++quotes_in_a_row;
            }
            continue;
        }
        quotes_in_a_row = 0;
        if (c == '\n') {
            out += multi_line ? "\n" : "\\n";
        } else if (const char* escape = common_escape(c)) {
            out += escape;
        } else if (is_control(c)) {
            append_unicode_escape(out, c);
        } else {
            out += ch;
        }
    }
}

}  // namespace

void append_string(std::string& out, std::string_view text) {
    // True when a line feed stands anywhere in the text. A text that starts with a line feed, such
    // as a line feed then lead, is therefore written with two, because the reader drops the first.
    const bool opens_with_newline = text.find('\n') != std::string_view::npos;
    switch (form_of(text)) {
        case Form::basic:
            out += '"';
            append_basic_body(out, text, false);
            out += '"';
            break;
        case Form::literal:
            out += '\'';
            out += text;
            out += '\'';
            break;
        case Form::multi_line_basic:
            out += opens_with_newline ? "\"\"\"\n" : "\"\"\"";
            append_basic_body(out, text, true);
            out += "\"\"\"";
            break;
        case Form::multi_line_literal:
            out += opens_with_newline ? "'''\n" : "'''";
            out += text;
            out += "'''";
            break;
    }
}

}  // namespace lexora::toml
