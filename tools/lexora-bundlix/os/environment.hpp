#pragma once
// The process's environment variables.

#include <optional>
#include <string>

namespace lexora::os {

// The variable's value (the empty text when it is set but empty), or nothing when it is not set.
std::optional<std::string> environment_variable(const std::string& name);

}  // namespace lexora::os
