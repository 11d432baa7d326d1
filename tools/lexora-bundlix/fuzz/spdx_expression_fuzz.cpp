// The strict SPDX expression parser with the licence class and id functions built on it, on any bytes:
// an error's span lies inside the text; a parsed expression is one well-formed postfix expression, on
// which the class and id functions agree with the parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/require.hpp"
#include "rules/licence_expression.hpp"
#include "spdx/expression_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexora;
    using fuzz::require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = spdx::parse_strict(text);
    const auto cls = licence_class(text);
    const auto ids = licence_ids(text);
    const bool or_at_top = has_or_at_top(text);

    if (!parsed) {
        const spdx::ParseError& error = parsed.error();
        require(error.start <= error.end && error.end <= text.size(), "the error span lies inside the text");
        require(error.original == text, "the error holds the whole text");
        const std::string message = std::string(text) + ": " + error.display();
        require(!cls && cls.error() == message, "licence_class gives the parse error");
        require(!ids && ids.error() == message, "licence_ids gives the parse error");
        require(!or_at_top, "a text that does not parse has no OR at the top");
        return 0;
    }

    // Requirements and operators in postfix order: each operator takes two operands, one result remains.
    std::size_t operands = 0;
    for (const spdx::Item& item : parsed->items) {
        if (std::holds_alternative<spdx::Requirement>(item)) {
            ++operands;
        } else {
            require(operands >= 2, "an operator follows its two operands");
            --operands;
        }
    }
    require(operands == 1, "the items make one expression");
    const auto* last = std::get_if<spdx::Operator>(&parsed->items.back());
    require(or_at_top == (last && *last == spdx::Operator::Or), "has_or_at_top sees the last operator");

    require(cls || !cls.error().ends_with(": malformed"), "a parsed expression is never malformed");
    require(cls || cls.error().starts_with(std::string(text) + ": "), "a class error starts with the text");
    require(ids.has_value(), "a parsed expression has its ids");
    for (const std::string& id : *ids) {
        require(text.find(id) != std::string_view::npos, "every id is written in the text");
    }
    return 0;
}
