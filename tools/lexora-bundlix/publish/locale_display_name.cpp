/*
 * Returns a view of the name of the locale's first named entry, else of the given locale.
 */
#include "publish/locale_display_name.hpp"

namespace lexora {

std::string_view locale_display_name(const std::vector<Entry>& entries, std::string_view locale) {
    for (const Entry& entry : entries) {
        if (entry.locale == locale && entry.name) return *entry.name;
    }
    return locale;
}

}  // namespace lexora
