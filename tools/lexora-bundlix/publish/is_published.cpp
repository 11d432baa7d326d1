/*
 * Excluded locales and locales without content get no pack; otherwise a hidden checks record
 * blocks one, and no record allows it.
 */
#include "publish/is_published.hpp"

#include "rules/locale_rules.hpp"

namespace lexora {

bool is_published(const LocaleView& view, const std::map<std::string, Checks>& checks) {
    if (view.locale_class == Class::Excluded || !view.has_content()) return false;
    const Checks* record = checks_record_of(checks, view.locale);
    return !record || !record->hidden;
}

}  // namespace lexora
