#pragma once
// The licence expression a pack states for itself.

#include <cstddef>
#include <string>
#include <string_view>

#include "rules/locale_view.hpp"

namespace lexora {

// The distinct licence texts of the locale's entries (of every kind), in the order first met, joined
// with " AND "; with two parts or more, each part holding " OR " is put in parentheses.
std::string pack_licence(const LocaleView& view);

// One part as pack_licence joins it: "({part})" when there are two parts or more and the part holds
// " OR " (or its outermost operator is an OR written otherwise), else the part unchanged.
std::string parenthesize_or_parts(std::string_view part, std::size_t part_count);

}  // namespace lexora
