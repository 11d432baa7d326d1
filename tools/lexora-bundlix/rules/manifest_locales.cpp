#include "rules/manifest_locales.hpp"

namespace lexora {

std::set<std::string> manifest_locales(const std::vector<Entry>& entries) {
    std::set<std::string> locales;
    // Entries of one locale mostly stand together: a locale like the previous one is already in.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || entries[i].locale != entries[i - 1].locale) locales.insert(entries[i].locale);
    }
    return locales;
}

}  // namespace lexora
