/*
 * Returns the part of a file name before its last dot when what follows that dot equals the given
 * extension exactly and the part before it is valid UTF-8; otherwise returns nothing.
 */
#include "data/file_stem.hpp"

#include "text/utf8.hpp"

namespace lexora {

std::optional<std::string> stem_with_extension(std::string_view name, std::string_view extension) {
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 means a name such as ".toml", whose stem would be empty, so it gets no
    // stem.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view stem = name.substr(0, dot);
    if (name.substr(dot + 1) != extension || !text::is_valid(stem)) return std::nullopt;
    return std::string(stem);
}

}  // namespace lexora
