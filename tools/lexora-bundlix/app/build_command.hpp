#pragma once

#include <expected>
#include <string>

#include "app/options.hpp"
#include "data/records.hpp"

namespace lexora {

// Writes one pack per published locale and the release index.
std::expected<void, std::string> build_command(const LanguageData& data, const std::string& cache_dir,
                                               const Words& option_words);

}  // namespace lexora
