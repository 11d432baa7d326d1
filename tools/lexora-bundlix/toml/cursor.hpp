#pragma once
// The reading position of the TOML reader, with the lexical helpers that every
// part of the reader shares (white space, comments, newlines, UTF-8, failing).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "toml/value.hpp"

namespace lexora::toml::detail {

// The first error found; thrown by Cursor::fail and caught by toml::parse, so the
// happy path carries no error plumbing.
struct Failure {
    std::string message;
    std::optional<Span> span;
};

inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool is_bare_key_char(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '_' || c == '-';
}
// Characters that can continue a number, a date-time or a keyword: a value that is
// followed by one of them is malformed as a whole.
inline bool is_token_char(int c) { return is_bare_key_char(c) || c == '.' || c == ':' || c == '+'; }

class Cursor {
public:
    explicit Cursor(std::string_view text, std::size_t pos = 0) : text_(text), pos_(pos) {}

    std::string_view text() const { return text_; }
    std::size_t pos() const { return pos_; }
    void set_pos(std::size_t pos) { pos_ = pos; }
    void advance(std::size_t n = 1) { pos_ += n; }
    bool at_end() const { return pos_ >= text_.size(); }

    // The byte at the position (as 0..255), or -1 at the end.
    int peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; }
    int peek_at(std::size_t offset) const {
        return pos_ + offset < text_.size() ? static_cast<unsigned char>(text_[pos_ + offset]) : -1;
    }
    bool looking_at(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }

    void skip_blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }

    // A newline (LF or CRLF) at the position: its length, or 0. A CR without LF fails.
    std::size_t newline_length() const {
        const int c = peek();
        if (c == '\n') return 1;
        if (c == '\r') {
            if (peek_at(1) == '\n') return 2;
            fail_lone_carriage_return(pos_);
        }
        return 0;
    }

    // Skips a comment when one starts at the position; the newline that ends it is left.
    void skip_comment();

    // Skips blanks, comments and newlines (between the items of arrays and inline tables).
    void skip_blanks_comments_newlines() {
        for (;;) {
            skip_blanks();
            const int c = peek();
            if (c == '#') {
                skip_comment();
            } else if (c == '\n' || c == '\r') {
                advance(newline_length());
            } else {
                return;
            }
        }
    }

    // Length of the well-formed UTF-8 sequence of a non-ASCII byte at `pos`; fails if ill-formed.
    std::size_t utf8_length(std::size_t pos) const;

    // End of the run of token characters that starts at `pos`.
    std::size_t token_end(std::size_t pos) const {
        while (pos < text_.size() && is_token_char(static_cast<unsigned char>(text_[pos]))) ++pos;
        return pos;
    }

    // Span of the character at `pos` (one byte for ASCII or ill-formed bytes; empty at the end).
    Span char_span(std::size_t pos) const;

    [[noreturn]] void fail(std::string message, Span span) const { throw Failure{std::move(message), span}; }
    // Fails on the character at the position, saying what was expected; bytes that are
    // not UTF-8 are reported as such, a lone CR as a lone CR.
    [[noreturn]] void fail_expected(std::string_view what) const;
    [[noreturn]] void fail_lone_carriage_return(std::size_t pos) const;
    [[noreturn]] void fail_control_character(std::size_t pos, std::string_view where) const;

private:
    std::string_view text_;
    std::size_t pos_;
};

}  // namespace lexora::toml::detail
