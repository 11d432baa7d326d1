#pragma once
// The manifest entries grouped by their locale text, built in one pass.

#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

#include "data/records.hpp"

namespace lexora {

// Locale text as written (views into the entries) -> positions of its entries in manifest order; the
// locales in ascending byte order.
using LocaleGroups = std::map<std::string_view, std::vector<std::size_t>>;

LocaleGroups group_by_locale(const std::vector<Entry>& entries);

}  // namespace lexora
