#pragma once
// One locale's view cut out of a whole manifest, for the tests of what reads a view.

#include <string_view>
#include <vector>

#include "data/records.hpp"
#include "rules/locale_view.hpp"
#include "rules/rule_memo.hpp"

namespace lexora::fixture {

// The view of the manifest's entries whose locale is `locale` (none: a view without entries). It
// points into the entries, the locale text and the memo.
inline LocaleView view_of(const std::vector<Entry>& entries, std::string_view locale, RuleMemo& memo) {
    std::vector<const Entry*> own;
    for (const Entry& entry : entries) {
        if (entry.locale == locale) own.push_back(&entry);
    }
    return make_locale_view(locale, std::move(own), memo);
}

}  // namespace lexora::fixture
