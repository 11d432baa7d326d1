#pragma once

#include <string>
#include <vector>

namespace lexora {

// The program flow: loads the tree below the workspace root, finds the cache
// directory, runs the command named by the first argument and prints any
// failure as the error block. `args` excludes the program's own name. Returns
// the exit status.
int run_command_line(const std::vector<std::string>& args, const std::string& workspace_root);

}  // namespace lexora
