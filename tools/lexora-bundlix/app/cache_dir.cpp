/*
 * Picks the cache directory used without --cache: the environment variable first, otherwise a path
 * under the workspace.
 */
#include "app/cache_dir.hpp"

#include "os/environment.hpp"
#include "os/file_system.hpp"

namespace lexora {

std::string default_cache_dir(const std::string& workspace_root) {
    if (auto value = os::environment_variable("ZINTO_I18N_CACHE")) return std::move(*value);
    return os::join_path(workspace_root, "target/language-data-cache");
}

}  // namespace lexora
