/*
 * Implements check by running every rule on the loaded manifest, checks and licences. Findings are
 * joined into one error; with none, it prints the entry count and the distinct locale count.
 */
#include "app/check_command.hpp"

#include "os/console.hpp"
#include "rules/manifest_locales.hpp"
#include "rules/run_checks.hpp"
#include "text/join_lines.hpp"

namespace lexora {

std::expected<void, std::string> check_command(const LanguageData& data) {
    const CheckMessages messages = run_checks(data.manifest.file, data.checks, data.licences);
    if (!messages.empty()) return std::unexpected(text::join_lines(messages));
    os::print_line(std::to_string(data.manifest.file.size()) + " entries, " +
                   std::to_string(manifest_locales(data.manifest.file).size()) + " locales: ok");
    return {};
}

}  // namespace lexora
