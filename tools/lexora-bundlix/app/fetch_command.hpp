#pragma once
// The `fetch` command.

#include <expected>
#include <string>

#include "data/records.hpp"

namespace lexora {

// Fetches every manifest entry's file into the cache (downloading what is missing), in file order,
// printing "ok {locale} {kind} {size}" as soon as an entry succeeds. The failed entries' messages,
// joined in entry order, are the error; no check rule runs.
std::expected<void, std::string> fetch_command(const LanguageData& data, const std::string& cache_dir);

}  // namespace lexora
