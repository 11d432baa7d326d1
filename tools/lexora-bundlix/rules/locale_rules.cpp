#include "rules/locale_rules.hpp"

#include <algorithm>
#include <set>

#include "rules/last_url_segment.hpp"
#include "rules/licence_expression.hpp"
#include "rules/untrimmed_word.hpp"
#include "text/white_space.hpp"

namespace lexora {

namespace {

// What rules 1 to 6 need to know of the entries of one locale, gathered in one walk.
struct LocaleFacts {
    bool has_aff = false;
    bool has_dic = false;
    bool has_hyphenation = false;
    bool has_licence_entry = false;
    bool has_name = false;
    Class most_restrictive = Class::Excluded;        // Excluded when the locale has no entry
    IdSet ids;                                       // ids named by the locale's other entries
    IdSet licence_entry_ids;                         // ids named by the locale's licence entries
    std::set<std::string_view> licence_entry_names;  // last URL segments of the locale's licence entries
};

LocaleFacts gather_facts(std::span<const Entry* const> entries, RuleMemo& memo) {
    LocaleFacts facts;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = *entries[i];
        facts.most_restrictive = i == 0 ? entry.class_ : std::max(facts.most_restrictive, entry.class_);
        if (entry.name) facts.has_name = true;
        if (entry.kind != Kind::Licence) {
            if (const auto& ids = memo.ids_of(entry.licence)) facts.ids.insert(ids->begin(), ids->end());
        }
        switch (entry.kind) {
            case Kind::SpellingAff: facts.has_aff = true; break;
            case Kind::SpellingDic: facts.has_dic = true; break;
            case Kind::Hyphenation: facts.has_hyphenation = true; break;
            case Kind::Licence:
                facts.has_licence_entry = true;
                facts.licence_entry_names.insert(last_url_segment(entry.url));
                if (const auto& ids = memo.ids_of(entry.licence)) {
                    facts.licence_entry_ids.insert(ids->begin(), ids->end());
                }
                break;
        }
    }
    return facts;
}

void append_checks_record_line(std::string_view locale, bool has_spelling, bool needs_checks,
                               const Checks* record, CheckMessages& out) {
    const std::string p(locale);
    if (!record) {
        if (needs_checks) out.push_back(p + ": no language-data/checks/" + p + ".toml");
        return;
    }
    if (record->hidden) {
        if (!record->reason || text::is_blank(*record->reason)) {
            out.push_back(p + ": hidden needs a reason");
            return;
        }
    } else if (has_spelling && (record->correct.size() < 5 || record->incorrect.size() < 3)) {
        out.push_back(p + ": checks need at least 5 correct and 3 incorrect words");
        return;
    }
    if (has_untrimmed_word(record->correct) || has_untrimmed_word(record->incorrect)) {
        out.push_back(p + ": a check word is empty or has spaces around it");
    }
}

}  // namespace

const Checks* checks_record_of(const std::map<std::string, Checks>& checks, std::string_view locale) {
    if (auto it = checks.find(std::string(locale)); it != checks.end()) return &it->second;
    const std::size_t dash = locale.find('-');
    if (dash == std::string_view::npos) return nullptr;
    auto it = checks.find(std::string(locale.substr(0, dash)));
    return it == checks.end() ? nullptr : &it->second;
}

void append_locale_lines(std::string_view locale, const std::vector<Entry>& entries,
                         const std::map<std::string, Checks>& checks,
                         const std::map<std::string, std::string>& licences, CheckMessages& out) {
    std::vector<const Entry*> own;
    for (const Entry& entry : entries) {
        if (entry.locale == locale) own.push_back(&entry);
    }
    RuleMemo memo;
    append_locale_lines(locale, own, checks, licences, memo, out);
}

void append_locale_lines(std::string_view locale, std::span<const Entry* const> entries,
                         const std::map<std::string, Checks>& checks,
                         const std::map<std::string, std::string>& licences, RuleMemo& memo,
                         CheckMessages& out) {
    const std::string p(locale);
    const LocaleFacts facts = gather_facts(entries, memo);
    const Class cls = facts.most_restrictive;
    const bool has_spelling = facts.has_aff || facts.has_dic;
    const bool needs_checks = has_spelling && cls != Class::Excluded;

    // 1. Spelling pair.
    if (facts.has_aff != facts.has_dic) {
        out.push_back(p + ": spelling needs both spelling-aff and spelling-dic");
    }

    // 2. Licence entry.
    if (!facts.has_licence_entry) out.push_back(p + ": needs a licence entry (the upstream notice)");

    // 3. Full licence texts.
    for (const std::string& id : facts.ids) {
        const bool has_full_text =
            is_licence_ref_id(id) ? facts.licence_entry_ids.contains(id) : licences.contains(id);
        if (!has_full_text && cls != Class::Excluded) {
            out.push_back(p + ": no full text of " + id + " (language-data/licences/" + id +
                          ".txt, or a licence entry naming a LicenseRef)");
        }
        if (facts.licence_entry_names.contains(id + ".txt")) {
            out.push_back(p + ": a licence entry is named " + id + ".txt, like the standard text");
        }
    }

    // 4. Files.
    if (!has_spelling && !facts.has_hyphenation) out.push_back(p + ": no spelling or hyphenation file");

    // 5. Display name.
    if (!facts.has_name) out.push_back(p + ": no entry gives the locale's name");

    // 6. Checks record.
    append_checks_record_line(locale, has_spelling, needs_checks, checks_record_of(checks, locale), out);
}

}  // namespace lexora
