#include "spdx/license_list.hpp"

#include <algorithm>

namespace lexora::spdx {

const LicenseInfo* find_license(std::string_view id) {
    const auto list = license_list();
    const auto it = std::ranges::lower_bound(list, id, {}, &LicenseInfo::id);
    return it != list.end() && it->id == id ? &*it : nullptr;
}

bool is_exception(std::string_view id) { return std::ranges::binary_search(exception_list(), id); }

bool is_deprecated_exception(std::string_view id) {
    return std::ranges::binary_search(deprecated_exception_list(), id);
}

}  // namespace lexora::spdx
