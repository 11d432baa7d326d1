#pragma once
// The only way the program writes to the console. A write that fails ends the
// process with status 101 and a diagnostic on standard error.

#include <string_view>

namespace lexora::os {

// Writes the text and a newline to standard output.
void print_line(std::string_view line);

// Writes the text unchanged to standard error.
void print_error(std::string_view text);

// Ends the process with status 101 after a failure of the runtime itself.
[[noreturn]] void runtime_failure(std::string_view diagnostic);

}  // namespace lexora::os
