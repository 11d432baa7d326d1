#pragma once
// The name under which a locale is shown.

#include <string_view>
#include <vector>

#include "data/records.hpp"

namespace lexora {

// The `name` of the first entry of the locale, in file order and of any kind, that has one (an empty
// name counts); the locale itself when none has.
std::string_view locale_display_name(const std::vector<Entry>& entries, std::string_view locale);

}  // namespace lexora
