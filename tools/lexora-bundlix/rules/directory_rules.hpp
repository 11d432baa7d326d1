#pragma once
// The rules over the files of language-data/licences/ and language-data/checks/.

#include <map>
#include <string>

#include "data/records.hpp"
#include "rules/check_messages.hpp"
#include "rules/locale_groups.hpp"

namespace lexora {

// Every licence text must be keyed by a standard (not "LicenseRef-") id of the allow-list.
void append_licence_text_lines(const std::map<std::string, std::string>& licences, CheckMessages& out);

// Every checks file must be keyed by a locale of the manifest.
void append_checks_file_lines(const std::map<std::string, Checks>& checks,
                              const LocaleGroups& manifest_locales, CheckMessages& out);

}  // namespace lexora
