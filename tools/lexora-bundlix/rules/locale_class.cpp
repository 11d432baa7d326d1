/*
 * Takes the most restrictive class over a locale's entries by max, starting from Embeddable; with
 * no matching entry the result is Excluded.
 */
#include "rules/locale_class.hpp"

#include <algorithm>

namespace lexora {

Class locale_class(const std::vector<Entry>& entries, std::string_view locale) {
    bool found = false;
    Class most = Class::Embeddable;
    for (const Entry& entry : entries) {
        if (entry.locale != locale) continue;
        found = true;
        most = std::max(most, entry.class_);
    }
    return found ? most : Class::Excluded;
}

}  // namespace lexora
