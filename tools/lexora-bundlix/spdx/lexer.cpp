#include "spdx/lexer.hpp"

#include <string>

#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace lexora::spdx {

namespace {

bool is_idstring_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

Token make_token(TokenKind kind, std::size_t start, std::size_t end) {
    Token token{};
    token.kind = kind;
    token.start = start;
    token.end = end;
    return token;
}

bool is_word_char(char c) { return is_idstring_char(c) || c == ':'; }

bool is_idstring(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s) {
        if (!is_idstring_char(c)) return false;
    }
    return true;
}

constexpr std::string_view document_ref_prefix = "DocumentRef-";
constexpr std::string_view license_ref_prefix = "LicenseRef-";
constexpr std::string_view addition_ref_prefix = "AdditionRef-";

// "<prefix><idstring>": the idstring, or nothing.
std::optional<std::string_view> reference(std::string_view word, std::string_view prefix) {
    if (!word.starts_with(prefix)) return std::nullopt;
    const auto id = word.substr(prefix.size());
    if (!is_idstring(id)) return std::nullopt;
    return id;
}

}  // namespace

ParseError Lexer::error(std::size_t start, std::size_t end, Reason reason) const {
    return ParseError{std::string(text_), start, end, reason, 0};
}

std::expected<Token, ParseError> Lexer::word(std::size_t start, std::size_t end) const {
    const auto w = text_.substr(start, end - start);
    Token token = make_token(TokenKind::And, start, end);
    if (w == "AND" || w == "and") return token;
    if (w == "OR" || w == "or") {
        token.kind = TokenKind::Or;
        return token;
    }
    if (w == "WITH" || w == "with") {
        token.kind = TokenKind::With;
        return token;
    }
    if (const auto* info = find_license(w)) {
        if (info->deprecated) return std::unexpected(error(start, end, Reason::DeprecatedLicenseId));
        token.kind = TokenKind::License;
        token.license = info;
        token.id = info->id;
        return token;
    }
    if (is_exception(w)) {
        token.kind = TokenKind::Exception;
        token.id = w;
        return token;
    }
    if (is_deprecated_exception(w)) return std::unexpected(error(start, end, Reason::DeprecatedLicenseId));
    // Licence references first, then addition references; a document prefix is optional.
    std::string_view rest = w;
    if (w.starts_with(document_ref_prefix)) {
        const auto colon = w.find(':');
        if (colon != std::string_view::npos) {
            const auto document = w.substr(document_ref_prefix.size(), colon - document_ref_prefix.size());
            if (is_idstring(document)) {
                token.document = document;
                rest = w.substr(colon + 1);
            }
        }
        if (token.document.empty()) return std::unexpected(error(start, end, Reason::UnknownTerm));
    }
    if (const auto id = reference(rest, license_ref_prefix)) {
        token.kind = TokenKind::LicenseRef;
        token.id = *id;
        return token;
    }
    if (const auto id = reference(rest, addition_ref_prefix)) {
        token.kind = TokenKind::AdditionRef;
        token.id = *id;
        return token;
    }
    return std::unexpected(error(start, end, Reason::UnknownTerm));
}

std::expected<std::optional<Token>, ParseError> Lexer::next() {
    bool after_white_space = false;
    while (pos_ < text_.size()) {
        const auto decoded = text::decode(text_, pos_);
        if (!decoded || !text::is_white_space(decoded->code_point)) break;
        pos_ += decoded->length;
        after_white_space = true;
    }
    if (pos_ >= text_.size()) return std::nullopt;

    const std::size_t start = pos_;
    const char c = text_[pos_];
    switch (c) {
        case '(': ++pos_; return make_token(TokenKind::OpenParen, start, pos_);
        case ')': ++pos_; return make_token(TokenKind::CloseParen, start, pos_);
        case '+':
            if (after_white_space) return std::unexpected(error(start, start + 1, Reason::PlusAfterWhiteSpace));
            ++pos_;
            return make_token(TokenKind::Plus, start, pos_);
        default: break;
    }
    if (!is_word_char(c)) return std::unexpected(error(start, text_.size(), Reason::InvalidCharacters));
    while (pos_ < text_.size() && is_word_char(text_[pos_])) ++pos_;
    auto token = word(start, pos_);
    if (!token) return std::unexpected(std::move(token.error()));
    return *token;
}

}  // namespace lexora::spdx
