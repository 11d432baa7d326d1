/*
 * Holds the fixed licence allow-list as a constant table and answers lookups against it. Both the
 * span and the row pointers refer to static storage that lives as long as the program. The rows
 * are grouped: standard embeddable ids, the one excluded id, the LicenseRef ids, then the
 * download-only ids, an order the tests pin by index.
 */
#include "rules/licence_allow_list.hpp"

#include <array>

namespace lexora {

namespace {

// The length is written out, so adding a row means raising 31 here and in the tests.
constexpr std::array<AllowedLicence, 31> allow_list = {{
    {"Apache-2.0", Class::Embeddable},
    {"BSD-2-Clause", Class::Embeddable},
    {"BSD-3-Clause", Class::Embeddable},
    {"CC-BY-4.0", Class::Embeddable},
    {"CC0-1.0", Class::Embeddable},
    {"FSFAP", Class::Embeddable},
    {"ISC", Class::Embeddable},
    {"LPPL-1.3c", Class::Embeddable},
    {"MIT", Class::Embeddable},
    {"MPL-1.1", Class::Embeddable},
    {"MPL-2.0", Class::Embeddable},
    {"Unicode-3.0", Class::Embeddable},
    {"Unlicense", Class::Embeddable},
    {"CC-BY-NC-SA-4.0", Class::Excluded},
    {"LicenseRef-BSD-Dresko", Class::Embeddable},
    {"LicenseRef-hyph-bg", Class::Embeddable},
    {"LicenseRef-SCOWL", Class::Embeddable},
    {"AGPL-3.0-only", Class::DownloadOnly},
    {"AGPL-3.0-or-later", Class::DownloadOnly},
    {"CC-BY-SA-3.0", Class::DownloadOnly},
    {"CC-BY-SA-4.0", Class::DownloadOnly},
    {"GPL-1.0-or-later", Class::DownloadOnly},
    {"GPL-2.0-only", Class::DownloadOnly},
    {"GPL-2.0-or-later", Class::DownloadOnly},
    {"GPL-3.0-only", Class::DownloadOnly},
    {"GPL-3.0-or-later", Class::DownloadOnly},
    {"LGPL-2.0-or-later", Class::DownloadOnly},
    {"LGPL-2.1-only", Class::DownloadOnly},
    {"LGPL-2.1-or-later", Class::DownloadOnly},
    {"LGPL-3.0-only", Class::DownloadOnly},
    {"LGPL-3.0-or-later", Class::DownloadOnly},
}};

}  // namespace

std::span<const AllowedLicence> licence_allow_list() { return allow_list; }

// Linear exact-byte scan with no case folding or trimming; ids are distinct, so the first match is
// the only one.
const AllowedLicence* find_allowed_licence(std::string_view id) {
    for (const auto& row : allow_list) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

}  // namespace lexora
