#include "app/build_command.hpp"

#include "app/read_build_options.hpp"

namespace lexora {

std::expected<void, std::string> build_command(const LanguageData&, const std::string& cache_dir,
                                               const Words& option_words) {
    const auto options = read_build_options(option_words, cache_dir);
    if (!options) return std::unexpected(options.error());
    return std::unexpected(std::string("build: not available in this version of the tool"));
}

}  // namespace lexora
