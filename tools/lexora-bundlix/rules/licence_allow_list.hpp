#pragma once
// The project's fixed allow-list of licences and the best class each allows.

#include <span>
#include <string_view>

#include "data/records.hpp"

namespace lexora {

struct AllowedLicence {
    std::string_view id;
    Class best_class;
};

// The 31 rows, in their fixed order.
std::span<const AllowedLicence> licence_allow_list();

// The first row whose id equals `id` byte for byte, or nullptr.
const AllowedLicence* find_allowed_licence(std::string_view id);

}  // namespace lexora
