#pragma once
// Every check rule over the loaded language-data tree.

#include <map>
#include <string>
#include <vector>

#include "data/records.hpp"
#include "rules/check_messages.hpp"

namespace lexora {

// The entry rules entry by entry, then the locale rules locale by locale (ascending bytes), then the
// licence-text rule and the checks-file rule key by key. Never stops early; empty means the tree passes.
CheckMessages run_checks(const std::vector<Entry>& entries, const std::map<std::string, Checks>& checks,
                         const std::map<std::string, std::string>& licences);

}  // namespace lexora
