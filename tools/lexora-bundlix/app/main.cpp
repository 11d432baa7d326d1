#include <csignal>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/console.hpp"
#include "text/utf8.hpp"

int main(int argc, char** argv) {
    // A closed pipe must show up as a failed write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (!text::is_valid(arg)) {
            lexora::runtime_failure("argument " + std::to_string(i) + " is not valid UTF-8: \"" +
                                    text::lossy(arg) + "\"");
        }
        if (i > 0) args.push_back(arg);
    }
    return lexora::run_command_line(args);
}
