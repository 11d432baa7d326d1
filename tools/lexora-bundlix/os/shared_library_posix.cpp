/*
 * Loads shared libraries through the dynamic loader, resolving every symbol at load and keeping
 * them out of the global namespace, and looks symbols up by name.
 */
#include "os/shared_library.hpp"

#include <dlfcn.h>

namespace lexora::os {

std::expected<SharedLibrary, std::string> SharedLibrary::open(const std::string& name) {
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = ::dlerror();
        // The loader may give no text, so a fallback names the library.
        return std::unexpected(std::string(text ? text : name + ": cannot be loaded"));
    }
    return SharedLibrary(handle);
}

void* SharedLibrary::symbol(const char* name) const { return ::dlsym(handle_, name); }

}  // namespace lexora::os
