#include "app/cache_dir.hpp"

#include <cstdlib>

#include "data/file_system.hpp"
#include "data/workspace_root.hpp"

namespace lexora {

std::string default_cache_dir() {
    if (const char* value = std::getenv("ZINTO_I18N_CACHE")) return value;
    return join_path(workspace_root(), "target/language-data-cache");
}

}  // namespace lexora
