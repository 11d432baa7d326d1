#pragma once
// The licence expression a pack states for itself.

#include <string>
#include <string_view>
#include <vector>

#include "data/records.hpp"

namespace lexora {

// The distinct licence texts of the locale's entries (of every kind), in the order first met, joined
// with " AND "; with two parts or more, each part holding " OR " is put in parentheses.
std::string pack_licence(const std::vector<Entry>& entries, std::string_view locale);

// One part as pack_licence joins it: "({part})" when there are two parts or more and the part holds
// " OR " (or its outermost operator is an OR written otherwise), else the part unchanged.
std::string parenthesize_or_parts(std::string_view part, std::size_t part_count);

}  // namespace lexora
