/*
 * Makes the process ignore the broken-pipe signal for its whole run.
 */
#include "os/process.hpp"

#include <csignal>

namespace lexora::os {

void ignore_broken_pipe_signal() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace lexora::os
