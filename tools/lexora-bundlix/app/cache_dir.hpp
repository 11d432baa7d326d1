#pragma once

#include <string>

namespace lexora {

// $ZINTO_I18N_CACHE when it is set (even to the empty text), else
// target/language-data-cache under the workspace root.
std::string default_cache_dir(const std::string& workspace_root);

}  // namespace lexora
