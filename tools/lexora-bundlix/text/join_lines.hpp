#pragma once
// Several messages as one: the lines joined with a line feed between each two, none after the last.

#include <string>
#include <vector>

namespace lexora::text {

inline std::string join_lines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    return joined;
}

}  // namespace lexora::text
