/*
 * Builds one locale's LocaleView in a single pass that folds each entry's class, name, kind and
 * licence ids into the view, then moves the entry pointers in. The group overload turns manifest
 * positions into pointers and calls the pointer overload. The RuleMemo parses each licence
 * expression and owns the id strings that the view's sets point into.
 */
#include "rules/locale_view.hpp"

#include <algorithm>

#include "rules/last_url_segment.hpp"

namespace lexora {

namespace {

void insert_ids(TextViews& into, const std::expected<IdSet, std::string>& ids) {
    // An error result adds nothing, and its message is not kept in the view.
    if (!ids) return;
    // One view at a time: a node is made only for an id not yet in.
    for (const std::string& id : *ids) into.insert(std::string_view(id));
}

}  // namespace

LocaleView make_locale_view(std::string_view locale, std::vector<const Entry*> entries, RuleMemo& memo) {
    LocaleView view;
    view.locale = locale;
    view.locale_display_name = locale;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = *entries[i];
        // The first entry overwrites the Excluded default instead of taking the max with it. For
        // example, Embeddable, DownloadOnly, Embeddable gives DownloadOnly.
        view.locale_class = i == 0 ? entry.class_ : std::max(view.locale_class, entry.class_);
        // The guard is has_name, not the name's emptiness, so an empty first name still beats
        // every later one.
        if (entry.name && !view.has_name) {
            view.has_name = true;
            view.locale_display_name = *entry.name;
        }
        switch (entry.kind) {
            case Kind::SpellingAff: view.has_aff = true; break;
            case Kind::SpellingDic: view.has_dic = true; break;
            case Kind::Hyphenation: view.has_hyphenation = true; break;
            case Kind::Licence: view.has_licence_entry = true; break;
        }
        // Ids from licence entries go into their own set, apart from the ids of spelling and
        // hyphenation entries, together with the notice file names.
        if (entry.kind == Kind::Licence) {
            view.licence_entry_names.insert(last_url_segment(entry.url));
            insert_ids(view.licence_entry_ids, memo.ids_of(entry.licence));
        } else {
            insert_ids(view.ids, memo.ids_of(entry.licence));
        }
    }
    // The move happens after the loop, which reads through these pointers.
    view.entries = std::move(entries);
    return view;
}

LocaleView make_locale_view(const std::vector<Entry>& entries, const LocaleGroups::value_type& group,
                            RuleMemo& memo) {
    const auto& [locale, positions] = group;
    std::vector<const Entry*> own;
    own.reserve(positions.size());
    // These are pointers into `entries`, so that vector must outlive the view and must not
    // reallocate.
    for (const std::size_t i : positions) own.push_back(&entries[i]);
    return make_locale_view(locale, std::move(own), memo);
}

}  // namespace lexora
