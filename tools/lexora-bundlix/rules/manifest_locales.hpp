#pragma once
// The distinct locales of the manifest.

#include <set>
#include <string>
#include <vector>

#include "data/records.hpp"

namespace lexora {

// The distinct `locale` texts, as written, sorted by bytes.
std::set<std::string> manifest_locales(const std::vector<Entry>& entries);

}  // namespace lexora
