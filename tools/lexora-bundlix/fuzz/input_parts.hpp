#pragma once
// Several texts packed in one fuzz input, between separators.

#include <string_view>
#include <vector>

namespace lexora::fuzz {

// The pieces of the input between the separators, in order: one piece more than there are separators.
inline std::vector<std::string_view> input_parts(std::string_view input, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = input.find(separator); at != std::string_view::npos; at = input.find(separator)) {
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + separator.size());
    }
    parts.push_back(input);
    return parts;
}

}  // namespace lexora::fuzz
