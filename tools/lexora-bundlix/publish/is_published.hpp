#pragma once
// The publication rule: whether a locale gets a pack at all.

#include <map>
#include <string>

#include "data/records.hpp"
#include "rules/locale_view.hpp"

namespace lexora {

// False when the locale is Excluded (also when it has no entry) or has only licence entries; else
// its checks record decides (the locale's own, else its language part's: hidden is not published);
// without a record, true.
bool is_published(const LocaleView& view, const std::map<std::string, Checks>& checks);

}  // namespace lexora
