/*
 * Implements the Cursor helpers that need more than a line: skipping a comment, measuring a UTF-8
 * sequence, finding the span of one character, and reporting errors. Every failure helper ends in
 * fail, which throws Failure, so a call to one of them never returns. The other helpers call the
 * failure helpers when they meet a byte they cannot accept.
 */
#include "toml/cursor.hpp"

#include "text/utf8.hpp"

namespace lexora::toml::detail {

void Cursor::skip_comment() {
    // When there is no '#' here, the cursor does not move.
    if (peek() != '#') return;
    ++pos_;
    while (pos_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c >= 0x20 && c < 0x7F) {
            ++pos_;
        } else if (c >= 0x80) {
            // A non-ASCII byte moves the cursor past its whole sequence, and utf8_length fails on
            // ill-formed bytes, so a comment only passes if it is valid UTF-8.
            pos_ += utf8_length(pos_);
        } else if (c == '\t') {
            ++pos_;
        } else if (c == '\n') {
            return;
        } else if (c == '\r') {
            // CRLF ends the comment like LF does. The cursor stays on the CR, so the caller's
            // newline_length can consume both bytes.
            if (peek_at(1) == '\n') return;
            fail_lone_carriage_return(pos_);
        } else {
            // This branch is reached by the remaining bytes below 0x20 and by 0x7F (DEL).
            fail_control_character(pos_, "comment");
        }
    }
}

std::size_t Cursor::utf8_length(std::size_t pos) const {
    const auto decoded = text::decode(text_, pos);
    if (!decoded) fail("invalid UTF-8", Span{pos, pos + 1});
    return decoded->length;
}

Span Cursor::char_span(std::size_t pos) const {
    // At the end the span is empty and sits at the text's size, so an error there still has a
    // position.
    if (pos >= text_.size()) return Span{text_.size(), text_.size()};
    if (static_cast<unsigned char>(text_[pos]) < 0x80) return Span{pos, pos + 1};
    const auto decoded = text::decode(text_, pos);
    // An ill-formed sequence gets a one-byte span.
    return Span{pos, pos + (decoded ? decoded->length : 1)};
}

void Cursor::fail_expected(std::string_view what) const {
    const int c = peek();
    // A lone CR or invalid UTF-8 gets its own message instead of the generic "expected" one.
    if (c == '\r' && peek_at(1) != '\n') fail_lone_carriage_return(pos_);
    if (c >= 0x80 && !text::decode(text_, pos_)) fail("invalid UTF-8", Span{pos_, pos_ + 1});
    fail("expected " + std::string(what), char_span(pos_));
}

void Cursor::fail_lone_carriage_return(std::size_t pos) const {
    fail("carriage return without a line feed", Span{pos, pos + 1});
}

void Cursor::fail_control_character(std::size_t pos, std::string_view where) const {
    fail("control character in " + std::string(where), Span{pos, pos + 1});
}

}  // namespace lexora::toml::detail
