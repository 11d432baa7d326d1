#pragma once
// The distribution class of a whole locale.

#include <string_view>
#include <vector>

#include "data/records.hpp"

namespace lexora {

// The most restrictive class over all entries whose locale is `locale` (licence entries included);
// Excluded when no entry has the locale.
Class locale_class(const std::vector<Entry>& entries, std::string_view locale);

}  // namespace lexora
