#pragma once
// The SPDX License List and exceptions list the expression parser knows (generated tables,
// see generate_license_list.py).

#include <span>
#include <string_view>

namespace lexora::spdx {

struct LicenseInfo {
    std::string_view id;
    bool deprecated;
    bool gnu;  // AGPL, GFDL, GPL and LGPL identifiers: "+" is refused after them
};

// Every licence identifier, current and deprecated, sorted by bytes.
std::span<const LicenseInfo> license_list();

// Every current exception identifier, sorted by bytes.
std::span<const std::string_view> exception_list();

// Every exception identifier that the list marks deprecated, sorted by bytes.
std::span<const std::string_view> deprecated_exception_list();

// The licence spelled exactly `id`, or nullptr.
const LicenseInfo* find_license(std::string_view id);

// Whether `id` is a current exception identifier, spelled exactly.
bool is_exception(std::string_view id);

// Whether `id` is a deprecated exception identifier, spelled exactly.
bool is_deprecated_exception(std::string_view id);

}  // namespace lexora::spdx
