#pragma once
// One locale as check and build see it: its own entries and what they say together, gathered in one
// walk over them.

#include <set>
#include <string_view>
#include <vector>

#include "data/records.hpp"
#include "rules/locale_groups.hpp"
#include "rules/rule_memo.hpp"

namespace lexora {

// Texts without repeats, ordered by their bytes; views into the entries or into a RuleMemo.
using TextViews = std::set<std::string_view>;

struct LocaleView {
    std::string_view locale;
    std::vector<const Entry*> entries;  // the locale's own, in manifest order
    // The most restrictive class of the entries (licence entries included); Excluded when there is none.
    Class locale_class = Class::Excluded;
    // The `name` of the first entry, of any kind, that has one (an empty name counts); else the locale.
    std::string_view locale_display_name;
    bool has_name = false;  // some entry gives a name
    bool has_aff = false;
    bool has_dic = false;
    bool has_hyphenation = false;
    bool has_licence_entry = false;
    TextViews ids;                  // named by the non-licence entries; expressions that do not parse name none
    TextViews licence_entry_ids;    // named by the licence entries
    TextViews licence_entry_names;  // the last URL segments of the licence entries

    bool has_spelling() const { return has_aff || has_dic; }
    // A spelling or hyphenation file: an entry other than a licence entry.
    bool has_content() const { return has_spelling() || has_hyphenation; }
};

// The view of `locale` from its own entries. Each distinct licence expression is worked out once per
// memo; the ids are views into the memo, which must outlive the view.
LocaleView make_locale_view(std::string_view locale, std::vector<const Entry*> entries, RuleMemo& memo);

// The view of one group of the manifest: a locale and the positions of its entries.
LocaleView make_locale_view(const std::vector<Entry>& entries, const LocaleGroups::value_type& group,
                            RuleMemo& memo);

}  // namespace lexora
