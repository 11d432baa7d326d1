#pragma once
// Reads one TOML 1.1.0 document.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "toml/value.hpp"

namespace lexora::toml {

// The first problem found in a text that is not valid TOML 1.1.0.
struct ParseError {
    std::string message;
    std::optional<Span> span;
};

// Deepest nesting the reader accepts: every level of the tree counts (arrays,
// inline tables, and the tables that header and dotted-key segments open).
inline constexpr std::size_t max_nesting_depth = 128;

// Parses the whole text. The result is the root table as a Value (its span is
// the empty span at 0). Any bytes give a tree or an error; never a crash.
std::expected<Value, ParseError> parse(std::string_view text);

// Takes the elements of an array of tables of the root table ([[name]] headers), each as soon
// as nothing later in the document can change it: when the next element of the same array
// begins, or at the end of the text. A caller can so work through a long array element by element
// instead of holding the whole tree. An element taken stays in the tree as an empty table (of
// the same span); elements are taken in document order, also when the text turns out not to be
// valid TOML further on.
class ElementSink {
public:
    virtual ~ElementSink() = default;
    // Whether the elements of the root array with this key are to be taken.
    virtual bool takes(std::string_view array_key) const = 0;
    virtual void take(Value&& element) = 0;
};

// As parse, handing the elements the sink takes over to it.
std::expected<Value, ParseError> parse(std::string_view text, ElementSink& sink);

}  // namespace lexora::toml
