#include "toml/parser.hpp"

namespace toml {

std::expected<Value, ParseError> parse(std::string_view) {
    return std::unexpected(ParseError{"not implemented", std::nullopt});
}

}  // namespace toml
