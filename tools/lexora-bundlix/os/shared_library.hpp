#pragma once
// A shared library loaded while the program runs, for a facility that only some commands need: the
// program then starts without it.

#include <expected>
#include <string>

namespace lexora::os {

class SharedLibrary {
public:
    // Loads the library (every symbol resolved at once); it stays loaded until the process ends.
    // A failure gives the loader's text.
    static std::expected<SharedLibrary, std::string> open(const std::string& name);

    // The address of a symbol of the library, or nullptr when it has none of that name.
    void* symbol(const char* name) const;

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace lexora::os
