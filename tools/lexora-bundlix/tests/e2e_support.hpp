#pragma once
// Runs the test build of the tool (whose workspace lies in the build tree)
// and lays out language-data trees for it.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexora::e2e {

struct RunResult {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

struct RunOptions {
    // Environment changes: a value sets the variable, nothing removes it.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    // When set, standard output goes to this file (e.g. /dev/full) instead of a pipe.
    std::optional<std::string> stdout_path;
    // When set, replaces the program name (argv[0]).
    std::optional<std::string> program_name;
    // When set, this program runs instead of the test build of the tool.
    std::optional<std::string> executable;
};

// Runs the tool with these arguments (bytes, not required to be UTF-8).
RunResult run(const std::vector<std::string>& args, const RunOptions& options = {});

// The scratch workspace of the test build. Constructing one wipes its
// language-data tree and lays out an empty one: an empty manifest.toml and
// empty checks/ and licences/ directories.
class Workspace {
public:
    Workspace();

    // The workspace root as the tool forms and prints it: "<package dir>/../..".
    std::string root() const;
    // The data root as the tool prints it: root() + "/language-data".
    std::string data_root() const;

    // Writes a file (creating its directories) below language-data/.
    void write(std::string_view relative_path, std::string_view bytes) const;
    // Creates a directory below language-data/.
    void make_dir(std::string_view relative_path) const;
    // Removes a file or directory tree below language-data/.
    void remove(std::string_view relative_path) const;
};

}  // namespace lexora::e2e
