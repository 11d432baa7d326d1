#pragma once

#include <string_view>
#include <vector>

namespace lexora::text {

// The pieces of the text between the bytes of `separators`, in order. Empty pieces are kept, so there is
// always one piece more than there are separators (one empty piece for the empty text).
std::vector<std::string_view> split(std::string_view text, std::string_view separators);

}  // namespace lexora::text
