#include "rules/locale_groups.hpp"

namespace lexora {

LocaleGroups group_by_locale(const std::vector<Entry>& entries) {
    LocaleGroups groups;
    // Entries of one locale mostly stand together: the previous group is tried first.
    auto group = groups.end();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (group == groups.end() || group->first != entries[i].locale) {
            group = groups.try_emplace(entries[i].locale).first;
        }
        group->second.push_back(i);
    }
    return groups;
}

}  // namespace lexora
