#pragma once

#include <expected>
#include <string>

#include "data/records.hpp"

namespace lexora {

// Makes sure every manifest entry's file is in the download cache.
std::expected<void, std::string> fetch_command(const LanguageData& data, const std::string& cache_dir);

}  // namespace lexora
