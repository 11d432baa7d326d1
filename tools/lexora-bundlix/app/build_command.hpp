#pragma once
// The `build` command.

#include <expected>
#include <string>

#include "app/options.hpp"
#include "data/records.hpp"

namespace lexora {

// Reads the build options, runs every check (their lines are the error, and nothing is written),
// then builds the release; prints "{locale} {size} bytes {class}" per pack and
// "{count} packs and index.json in {--out}" only once the whole release is written.
std::expected<void, std::string> build_command(const LanguageData& data, const std::string& cache_dir,
                                               const Words& option_words);

}  // namespace lexora
