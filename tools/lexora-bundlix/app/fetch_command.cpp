#include "app/fetch_command.hpp"

#include "fetch/fetch_entry.hpp"
#include "os/console.hpp"

namespace lexora {

std::expected<void, std::string> fetch_command(const LanguageData& data, const std::string& cache_dir) {
    std::string failures;
    for (const Entry& entry : data.manifest.file) {
        // The bytes are released at once: fetch only fills the cache.
        if (const auto fetched = fetch_entry(entry, cache_dir, true); !fetched) {
            if (!failures.empty()) failures += '\n';
            failures += fetched.error();
            continue;
        }
        os::print_line("ok " + entry.locale + " " + std::string(kind_name(entry.kind)) + " " +
                       std::to_string(entry.size));
    }
    if (!failures.empty()) return std::unexpected(std::move(failures));
    return {};
}

}  // namespace lexora
