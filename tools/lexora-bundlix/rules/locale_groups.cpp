#include "rules/locale_groups.hpp"

namespace lexora {

LocaleGroups group_by_locale(const std::vector<Entry>& entries) {
    LocaleGroups groups;
    for (std::size_t i = 0; i < entries.size(); ++i) groups[entries[i].locale].push_back(i);
    return groups;
}

}  // namespace lexora
