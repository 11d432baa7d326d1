// Hand-written strict SPDX expression parser: no C++ library parses SPDX licence expressions.
#include "spdx/expression_parser.hpp"

#include <optional>
#include <string>
#include <vector>

#include "spdx/lexer.hpp"

namespace lexora::spdx {

namespace {

// Where the parse stands: what the last token allows next.
enum class State {
    Term,           // at the start, after "(" and after AND/OR
    AfterList,      // after a list identifier
    AfterOrLater,   // after a list identifier and "+"
    AfterRef,       // after a licence reference
    Addition,       // after WITH
    AfterAddition,  // after the addition of a WITH
    AfterClose,     // after ")"
};

std::uint8_t allowed(State state, bool inside_parens) {
    const std::uint8_t close = inside_parens ? expect_close : 0;
    switch (state) {
        case State::Term: return expect_license | expect_open;
        case State::AfterList: return close | expect_and | expect_or | expect_with | expect_plus;
        case State::AfterOrLater:
        case State::AfterRef: return close | expect_and | expect_or | expect_with;
        case State::Addition: return expect_addition;
        case State::AfterAddition:
        case State::AfterClose: return close | expect_and | expect_or;
    }
    return 0;
}

std::uint8_t item_of(TokenKind kind) {
    switch (kind) {
        case TokenKind::OpenParen: return expect_open;
        case TokenKind::CloseParen: return expect_close;
        case TokenKind::Plus: return expect_plus;
        case TokenKind::And: return expect_and;
        case TokenKind::Or: return expect_or;
        case TokenKind::With: return expect_with;
        case TokenKind::License:
        case TokenKind::LicenseRef: return expect_license;
        case TokenKind::Exception:
        case TokenKind::AdditionRef: return expect_addition;
    }
    return 0;
}

std::optional<std::string> document_of(const Token& token) {
    if (token.document.empty()) return std::nullopt;
    return std::string(token.document);
}

// An entry of the operator stack: an operator, or an open parenthesis at `start`.
struct StackEntry {
    enum { Open, And, Or } what;
    std::size_t start;
};

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text), lexer_(text) {}

    std::expected<Expression, ParseError> run() {
        std::optional<Token> last;
        while (true) {
            auto next = lexer_.next();
            if (!next) return std::unexpected(std::move(next.error()));
            if (!*next) break;
            const Token token = **next;
            if (auto failed = take(token)) return std::unexpected(std::move(*failed));
            last = token;
        }
        if (!last) return std::unexpected(error(0, text_.size(), Reason::EmptyExpression));
        if (state_ == State::Term || state_ == State::Addition) {
            return std::unexpected(unexpected(*last));
        }
        flush();
        while (!stack_.empty()) {
            const auto top = stack_.back();
            stack_.pop_back();
            if (top.what == StackEntry::Open) {
                return std::unexpected(error(top.start, top.start + 1, Reason::UnclosedParens));
            }
            emit(top);
        }
        return std::move(expression_);
    }

private:
    ParseError error(std::size_t start, std::size_t end, Reason reason, std::uint8_t expected = 0) const {
        return ParseError{std::string(text_), start, end, reason, expected};
    }

    ParseError unexpected(const Token& token) const {
        return error(token.start, token.end, Reason::Unexpected, allowed(state_, open_parens_ > 0));
    }

    void emit(const StackEntry& entry) {
        expression_.items.emplace_back(entry.what == StackEntry::And ? Operator::And : Operator::Or);
    }

    // Moves the requirement being built to the output.
    void flush() {
        if (current_) {
            expression_.items.emplace_back(std::move(*current_));
            current_.reset();
        }
    }

    // Takes one token; gives the error when it does not fit here.
    std::optional<ParseError> take(const Token& token) {
        if (!(allowed(state_, open_parens_ > 0) & item_of(token.kind))) {
            if (token.kind == TokenKind::CloseParen && open_parens_ == 0 &&
                (allowed(state_, true) & expect_close)) {
                return error(token.start, token.end, Reason::UnopenedParens);
            }
            return unexpected(token);
        }
        switch (token.kind) {
            case TokenKind::OpenParen:
                stack_.push_back({StackEntry::Open, token.start});
                ++open_parens_;
                state_ = State::Term;
                break;
            case TokenKind::CloseParen:
                flush();
                while (stack_.back().what != StackEntry::Open) {
                    emit(stack_.back());
                    stack_.pop_back();
                }
                stack_.pop_back();
                --open_parens_;
                state_ = State::AfterClose;
                break;
            case TokenKind::Plus:
                if (last_license_->gnu) return error(last_license_start_, token.end, Reason::GnuPlus);
                std::get<ListLicense>(current_->licence).or_later = true;
                state_ = State::AfterOrLater;
                break;
            case TokenKind::And:
            case TokenKind::Or: {
                flush();
                const bool is_and = token.kind == TokenKind::And;
                // AND binds tighter than OR; both group from the left.
                while (!stack_.empty() && stack_.back().what != StackEntry::Open &&
                       (!is_and || stack_.back().what == StackEntry::And)) {
                    emit(stack_.back());
                    stack_.pop_back();
                }
                stack_.push_back({is_and ? StackEntry::And : StackEntry::Or, token.start});
                state_ = State::Term;
                break;
            }
            case TokenKind::With: state_ = State::Addition; break;
            case TokenKind::License:
                current_ = Requirement{ListLicense{token.license, false}, std::nullopt};
                last_license_ = token.license;
                last_license_start_ = token.start;
                state_ = State::AfterList;
                break;
            case TokenKind::LicenseRef:
                current_ = Requirement{LicenseRef{document_of(token), std::string(token.id)}, std::nullopt};
                state_ = State::AfterRef;
                break;
            case TokenKind::Exception:
                current_->addition = ListException{token.id};
                state_ = State::AfterAddition;
                break;
            case TokenKind::AdditionRef:
                current_->addition = AdditionRef{document_of(token), std::string(token.id)};
                state_ = State::AfterAddition;
                break;
        }
        return std::nullopt;
    }

    std::string_view text_;
    Lexer lexer_;
    State state_ = State::Term;
    std::vector<StackEntry> stack_;
    std::size_t open_parens_ = 0;
    std::optional<Requirement> current_;
    const LicenseInfo* last_license_ = nullptr;
    std::size_t last_license_start_ = 0;
    Expression expression_;
};

}  // namespace

std::expected<Expression, ParseError> parse_strict(std::string_view text) { return Parser(text).run(); }

}  // namespace lexora::spdx
