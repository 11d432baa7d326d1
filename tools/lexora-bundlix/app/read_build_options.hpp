#pragma once
// The options of `build`, read in a fixed order.

#include <expected>
#include <string>

#include "app/options.hpp"
#include "publish/build_options.hpp"

namespace lexora {

// The release-download prefix followed by the release name (unescaped) and "/".
std::string default_base_url(const std::string& release);

// The first missing or malformed option is the message; nothing after it is read.
std::expected<BuildOptions, std::string> read_build_options(const Words& option_words, const std::string& cache_dir);

}  // namespace lexora
