#include "rules/manifest_locales.hpp"

namespace lexora {

std::set<std::string> manifest_locales(const std::vector<Entry>& entries) {
    std::set<std::string> locales;
    for (const Entry& entry : entries) locales.insert(entry.locale);
    return locales;
}

}  // namespace lexora
