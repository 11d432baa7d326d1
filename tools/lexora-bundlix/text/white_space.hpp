#pragma once
// Unicode White_Space, as the check rules and the licence-expression reader use it.

#include <string_view>

namespace lexora::text {

bool is_white_space(char32_t code_point);

// Removes White_Space characters from both ends.
std::string_view trim(std::string_view text);

// True when nothing is left after trimming.
bool is_blank(std::string_view text);

// True when the text holds a White_Space character anywhere.
bool has_white_space(std::string_view text);

}  // namespace lexora::text
