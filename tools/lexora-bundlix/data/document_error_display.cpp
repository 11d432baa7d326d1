/*
 * Turns a DocumentError into a located block: it finds the line and column of the span's start in
 * the source text, copies that line as the excerpt, and puts carets under the span, cut off at the
 * line's end. Columns count UTF-8 characters through text::count_chars, not bytes. When either the
 * span or the source text is absent, only the message and a line feed are returned.
 */
#include "data/document_error_display.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "text/utf8.hpp"

namespace lexora {

std::string format_document_error(const DocumentError& error) {
    if (!error.span || !error.source_text) return error.message + "\n";

    const std::string_view text = *error.source_text;
    const std::size_t n = text.size();
    const std::size_t p = error.span->start;
    // A span at or past the end is shown after the last byte of the text.
    const std::size_t q = p < n ? p : (n == 0 ? 0 : n - 1);

    const std::string_view before = text.substr(0, q);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t last_feed = before.rfind('\n');
    const std::size_t line_start = last_feed == std::string_view::npos ? 0 : last_feed + 1;
    // The column is one plus the characters from the line's start to q, plus one more when p was
    // pulled back. For "a = [" with p = 5, q is 4, four characters come before it, and the column
    // is 1 + 4 + 1 = 6.
    const std::size_t column = 1 + text::count_chars(text.substr(line_start, q - line_start)) + (p - q);

    const std::size_t line_end = std::min(text.find('\n', line_start), n);
    const std::string_view excerpt = text.substr(line_start, line_end - line_start);

    const std::size_t span_end = std::min(std::max(error.span->end, p), n);
    const std::size_t span_chars = p < n ? text::count_chars(text.substr(p, span_end - p)) : 0;
    const std::size_t excerpt_chars = text::count_chars(excerpt);
    // The room is the number of characters from the column to the end of the line, so a span that
    // crosses a line feed is cut there. For "k = \"a\nb\"" spanning 4..9, the span has 5
    // characters but the excerpt has 6, so room is 6 - 4 = 2 and two carets are drawn.
    const std::size_t room = excerpt_chars >= column - 1 ? excerpt_chars - (column - 1) : 0;
    // There is at least one caret, so an empty span or a span at the end of the text is still
    // marked.
    const std::size_t carets = std::max<std::size_t>(1, std::min(span_chars, room));

    const std::string line_text = std::to_string(line);
    const std::string gutter(line_text.size() + 1, ' ');

    std::string out;
    out += "TOML parse error at line " + line_text + ", column " + std::to_string(column) + "\n";
    out += gutter + "|\n";
    out += line_text + " | ";
    out += excerpt;
    out += "\n";
    // The column's count of spaces after "|" matches the one space after "|" in the excerpt line
    // plus column - 1 characters, so the first caret lands under the offending character.
    out += gutter + "|" + std::string(column, ' ') + std::string(carets, '^') + "\n";
    out += error.message + "\n";
    return out;
}

}  // namespace lexora
