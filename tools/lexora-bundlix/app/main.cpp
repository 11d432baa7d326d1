#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "os/console.hpp"
#include "os/memory.hpp"
#include "os/process.hpp"
#include "text/utf8.hpp"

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
    return lexora::run_command_line(args);
}
