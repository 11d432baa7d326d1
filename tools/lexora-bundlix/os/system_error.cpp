/*
 * Joins a path, shown as lossy UTF-8, and an error text into one message.
 */
#include "os/system_error.hpp"

#include "text/utf8.hpp"

namespace lexora::os {

std::string path_error(std::string_view path, std::string_view error_text) {
    std::string message = text::lossy(path);
    message += ": ";
    message += error_text;
    return message;
}

}  // namespace lexora::os
