/*
 * Dispatches on the tool's command word. An empty argument list gets the usage at once; otherwise
 * the language data is loaded and --cache is resolved before the word is matched, so a broken tree
 * or a bad --cache fails every command, known or not. run_command_line turns any error into one
 * block on stderr, prefixed with the tool name, and returns 1.
 */
#include "app/command_line.hpp"

#include <expected>

#include "app/cache_dir.hpp"
#include "os/console.hpp"
#include "app/options.hpp"
#include "app/usage.hpp"
#include "data/load_language_data.hpp"
#include "app/fetch_command.hpp"
#include "app/build_command.hpp"
#include "app/check_command.hpp"

namespace lexora {

namespace {

std::expected<void, std::string> run(const std::vector<std::string>& args, const std::string& workspace_root) {
    if (args.empty()) return std::unexpected(std::string(usage_text));
    const std::string& command = args.front();
    const Words option_words(args.begin() + 1, args.end());

    // The tree is loaded and the cache directory found whatever the command word is.
    const auto data = load_language_data(workspace_root);
    if (!data) return std::unexpected(data.error());

    auto cache = option_value(option_words, "--cache");
    if (!cache) return std::unexpected(std::move(cache.error()));
    // A --cache with a value wins; if the option is absent, the environment or workspace default
    // applies.
    const std::string cache_dir = *cache ? std::move(**cache) : default_cache_dir(workspace_root);

    if (command == "check") return check_command(*data);
    if (command == "fetch") return fetch_command(*data, cache_dir);
    if (command == "build") return build_command(*data, cache_dir, option_words);
    return std::unexpected(std::string(usage_text));
}

}  // namespace

int run_command_line(const std::vector<std::string>& args, const std::string& workspace_root) {
    const auto result = run(args, workspace_root);
    if (result) return 0;
    std::string block = "lexora-bundlix: ";
    block += result.error();
    block += '\n';
    os::print_error(block);
    return 1;
}

}  // namespace lexora
