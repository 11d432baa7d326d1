#include "publish/is_published.hpp"

#include <algorithm>

#include "rules/locale_class.hpp"
#include "rules/locale_rules.hpp"

namespace lexora {

bool is_published(const std::vector<Entry>& entries, const std::map<std::string, Checks>& checks,
                  std::string_view locale) {
    if (locale_class(entries, locale) == Class::Excluded) return false;
    const bool has_content = std::ranges::any_of(
        entries, [&](const Entry& entry) { return entry.locale == locale && entry.kind != Kind::Licence; });
    if (!has_content) return false;
    const Checks* record = checks_record_of(checks, locale);
    return !record || !record->hidden;
}

}  // namespace lexora
