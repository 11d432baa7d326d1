#include "text/split.hpp"

namespace lexora::text {

std::vector<std::string_view> split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    for (;;) {
        // One separator is looked for with find, which scans much faster than find_first_of.
        const std::size_t cut =
            separators.size() == 1 ? text.find(separators.front()) : text.find_first_of(separators);
        pieces.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return pieces;
        text.remove_prefix(cut + 1);
    }
}

}  // namespace lexora::text
