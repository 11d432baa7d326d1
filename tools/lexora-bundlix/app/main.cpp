#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "os/console.hpp"
#include "os/memory.hpp"
#include "os/process.hpp"
#include "text/utf8.hpp"

// Each build of the program names its own package directory.
#ifndef LEXORA_PACKAGE_DIR
#error "LEXORA_PACKAGE_DIR must name the tool's package directory"
#endif

int main(int argc, char** argv) {
    lexora::os::ignore_broken_pipe_signal();
    lexora::os::use_large_pages_for_heap();

    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (!lexora::text::is_valid(arg)) {
            lexora::os::runtime_failure("argument " + std::to_string(i) + " is not valid UTF-8: \"" +
                                        lexora::text::lossy(arg) + "\"");
        }
        if (i > 0) args.push_back(arg);
    }
    // The workspace root: the package directory joined with "../..", the ".." steps left for the
    // operating system to resolve (messages show the paths in this form).
    return lexora::run_command_line(args, std::string(LEXORA_PACKAGE_DIR) + "/../..");
}
