#include "os/environment.hpp"

#include <cstdlib>

namespace lexora::os {

std::optional<std::string> environment_variable(const std::string& name) {
    // The value is copied into a string, so the result stays valid after the environment changes.
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
}

}  // namespace lexora::os
