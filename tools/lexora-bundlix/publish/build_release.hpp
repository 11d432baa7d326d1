#pragma once
// A release: one pack per selected and published locale, then index.json.

#include <expected>
#include <map>
#include <string>
#include <vector>

#include "data/records.hpp"
#include "publish/build_options.hpp"
#include "publish/release_index.hpp"

namespace lexora {

// Validates the --only names before anything is created, creates the output directory, then for each
// locale in ascending byte order (skipping those not selected, and those not published unless named
// with --only, which is an error) fetches its files in file order, writes "{locale}.tar.zst" and
// records it; writes index.json last. Stops at the first failure; what was written stays. Only one
// locale's files and pack are held at a time.
std::expected<ReleaseIndex, std::string> build_release(const std::vector<Entry>& entries,
                                                       const std::map<std::string, Checks>& checks,
                                                       const std::map<std::string, std::string>& licences,
                                                       const BuildOptions& options);

}  // namespace lexora
