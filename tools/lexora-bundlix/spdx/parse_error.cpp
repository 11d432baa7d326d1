#include "spdx/parse_error.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace lexora::spdx {

namespace {

constexpr std::array<std::string_view, 8> item_names = {"<license>", "(", ")", "AND", "OR", "WITH", "+",
                                                        "<addition>"};

std::string unexpected_text(std::uint8_t expected) {
    std::vector<std::string_view> items;
    for (std::size_t bit = 0; bit < item_names.size(); ++bit) {
        if (expected & (1u << bit)) items.push_back(item_names[bit]);
    }
    if (items.empty()) return "the term was not expected here";
    if (items.size() == 1) return "expected a `" + std::string(items[0]) + "` here";
    std::string out = "expected one of ";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += '`';
        out += items[i];
        out += '`';
    }
    out += " here";
    return out;
}

}  // namespace

std::string ParseError::reason_text() const {
    switch (reason) {
        case Reason::EmptyExpression: return "empty expression";
        case Reason::InvalidCharacters: return "invalid character(s)";
        case Reason::UnknownTerm: return "unknown term";
        case Reason::DeprecatedLicenseId: return "a deprecated license identifier was used";
        case Reason::PlusAfterWhiteSpace: return "`+` must not follow whitespace";
        case Reason::GnuPlus: return "a GNU license was followed by a `+`";
        case Reason::UnclosedParens: return "unclosed parens";
        case Reason::UnopenedParens: return "unopened parens";
        case Reason::Unexpected: return unexpected_text(expected);
    }
    return {};
}

std::string ParseError::display() const {
    std::string out = original;
    out += '\n';
    out.append(start, ' ');
    switch (reason) {
        case Reason::UnclosedParens: out += "- "; break;
        case Reason::UnopenedParens: out += "^ "; break;
        default:
            out.append(end > start ? end - start : 0, '^');
            out += ' ';
            break;
    }
    out += reason_text();
    return out;
}

}  // namespace lexora::spdx
