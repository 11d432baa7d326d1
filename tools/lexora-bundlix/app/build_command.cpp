/*
 * Runs the build command in three stages: reading options, running every check, then assembling
 * the release. Each stage returns its error before the next one starts. On success it prints one
 * line per pack in index order, then a summary that names the output directory.
 */
#include "app/build_command.hpp"

#include "app/read_build_options.hpp"
#include "os/console.hpp"
#include "publish/build_release.hpp"
#include "rules/run_checks.hpp"
#include "text/join_lines.hpp"

namespace lexora {

std::expected<void, std::string> build_command(const LanguageData& data, const std::string& cache_dir,
                                               const Words& option_words) {
    // Options are read first, so a missing --version is reported even when the checks would also
    // fail.
    const auto options = read_build_options(option_words, cache_dir);
    if (!options) return std::unexpected(options.error());

    if (const CheckMessages messages = run_checks(data.manifest.file, data.checks, data.licences); !messages.empty()) {
        return std::unexpected(text::join_lines(messages));
    }

    const auto index = build_release(data.manifest.file, data.checks, data.licences, *options);
    if (!index) return std::unexpected(index.error());
    for (const PackRecord& pack : index->packs) {
        os::print_line(pack.locale + " " + std::to_string(pack.size) + " bytes " + pack.class_);
    }
    os::print_line(std::to_string(index->packs.size()) + " packs and index.json in " + options->out_dir);
    return {};
}

}  // namespace lexora
