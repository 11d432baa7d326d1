#pragma once
// The rules over all the entries of one locale: spelling pair, licence entry, full licence texts, files,
// display name and checks record.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/records.hpp"
#include "rules/check_messages.hpp"
#include "rules/rule_memo.hpp"

namespace lexora {

// The checks record that serves a locale: its own, or else (for a locale with "-") the record of the part
// before the first "-"; nullptr when there is none.
const Checks* checks_record_of(const std::map<std::string, Checks>& checks, std::string_view locale);

// Rules 1 to 6 for `locale`, each line beginning with the locale, over the locale's own entries in
// manifest order.
void append_locale_lines(std::string_view locale, std::span<const Entry* const> entries,
                         const std::map<std::string, Checks>& checks,
                         const std::map<std::string, std::string>& licences, RuleMemo& memo,
                         CheckMessages& out);

// The same over the entries of the whole manifest whose locale is `locale`.
void append_locale_lines(std::string_view locale, const std::vector<Entry>& entries,
                         const std::map<std::string, Checks>& checks,
                         const std::map<std::string, std::string>& licences, CheckMessages& out);

}  // namespace lexora
