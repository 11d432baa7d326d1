#pragma once
// The rules over all the entries of one locale: spelling pair, licence entry, full licence texts, files,
// display name and checks record.

#include <map>
#include <string>
#include <string_view>

#include "data/records.hpp"
#include "rules/check_messages.hpp"
#include "rules/locale_view.hpp"

namespace lexora {

// The checks record that serves a locale: its own, or else (for a locale with "-") the record of the part
// before the first "-"; nullptr when there is none.
const Checks* checks_record_of(const std::map<std::string, Checks>& checks, std::string_view locale);

// Every locale rule for the locale of the view, in the order above, each line beginning with the locale.
void append_locale_lines(const LocaleView& view, const std::map<std::string, Checks>& checks,
                         const std::map<std::string, std::string>& licences, CheckMessages& out);

}  // namespace lexora
