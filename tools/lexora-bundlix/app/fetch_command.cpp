/*
 * Implements fetch by walking the manifest entries in order and making sure each one is in the
 * cache. It prints an ok line per success and collects failures, so one bad entry does not stop
 * the rest. All failures come back together as one error.
 */
#include "app/fetch_command.hpp"

#include "fetch/fetch_entry.hpp"
#include "os/console.hpp"
#include "text/join_lines.hpp"

namespace lexora {

std::expected<void, std::string> fetch_command(const LanguageData& data, const std::string& cache_dir) {
    std::vector<std::string> failures;
    for (const Entry& entry : data.manifest.file) {
        // fetch only fills the cache: the bytes are not kept.
        if (const auto fetched = ensure_cached(entry, cache_dir); !fetched) {
            failures.push_back(fetched.error());
            continue;
        }
        os::print_line("ok " + entry.locale + " " + std::string(kind_name(entry.kind)) + " " +
                       std::to_string(entry.size));
    }
    if (!failures.empty()) return std::unexpected(text::join_lines(failures));
    return {};
}

}  // namespace lexora
