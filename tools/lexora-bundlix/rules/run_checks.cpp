#include "rules/run_checks.hpp"

#include "rules/directory_rules.hpp"
#include "rules/entry_rules.hpp"
#include "rules/locale_groups.hpp"
#include "rules/locale_rules.hpp"
#include "rules/locale_view.hpp"
#include "rules/rule_memo.hpp"

namespace lexora {

CheckMessages run_checks(const std::vector<Entry>& entries, const std::map<std::string, Checks>& checks,
                         const std::map<std::string, std::string>& licences) {
    CheckMessages out;
    RuleMemo memo;
    append_entry_lines(entries, memo, out);

    // The locale rules see only the locale's own entries, so the whole run stays linear in the manifest;
    // one view is held at a time.
    const LocaleGroups groups = group_by_locale(entries);
    for (const auto& group : groups) append_locale_lines(make_locale_view(entries, group, memo), checks, licences, out);

    append_licence_text_lines(licences, out);
    append_checks_file_lines(checks, groups, out);
    return out;
}

}  // namespace lexora
