/*
 * Builds the workspace root path once from the build-time package directory and returns that
 * string on every call.
 */
#include "data/workspace_root.hpp"

#ifndef LEXORA_PACKAGE_DIR
#error "LEXORA_PACKAGE_DIR must name the tool's package directory"
#endif

namespace lexora {

const std::string& workspace_root() {
    static const std::string root = std::string(LEXORA_PACKAGE_DIR) + "/../..";
    return root;
}

}  // namespace lexora
