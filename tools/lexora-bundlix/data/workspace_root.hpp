#pragma once

#include <string>

namespace lexora {

// The tool's package directory (fixed when the tool was built) joined with
// "../..". The ".." steps are left for the operating system to resolve.
const std::string& workspace_root();

}  // namespace lexora
