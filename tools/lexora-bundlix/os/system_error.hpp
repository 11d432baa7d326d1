#pragma once
// The texts of failed system calls, as every message of the tool shows them.

#include <string>
#include <string_view>

namespace lexora::os {

// The system's message for an error number followed by " (os error N)".
std::string os_error_text(int error_number);

// "{path}: {error text}", the path shown with U+FFFD where it is not valid UTF-8.
std::string path_error(std::string_view path, std::string_view error_text);

}  // namespace lexora::os
