#include "rules/locale_rules.hpp"

#include "rules/licence_expression.hpp"
#include "rules/untrimmed_word.hpp"
#include "text/white_space.hpp"

namespace lexora {

namespace {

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

void append_locale_lines(const LocaleView& view, const std::map<std::string, Checks>& checks,
                         const std::map<std::string, std::string>& licences, CheckMessages& out) {
    const std::string p(view.locale);
    const Class cls = view.locale_class;
    const bool needs_checks = view.has_spelling() && cls != Class::Excluded;

    // The spelling pair: an aff without its dic or the reverse.
    if (view.has_aff != view.has_dic) {
        out.push_back(p + ": spelling needs both spelling-aff and spelling-dic");
    }

    // The upstream notice: at least one licence entry.
    if (!view.has_licence_entry) out.push_back(p + ": needs a licence entry (the upstream notice)");

    // The full text of each id the files name: a standard text in the tree, or a licence entry naming
    // a LicenseRef; and no licence entry named like a standard text.
    for (const std::string_view id_view : view.ids) {
        const std::string id(id_view);
        const bool has_full_text =
            is_licence_ref_id(id) ? view.licence_entry_ids.contains(id) : licences.contains(id);
        if (!has_full_text && cls != Class::Excluded) {
            out.push_back(p + ": no full text of " + id + " (language-data/licences/" + id +
                          ".txt, or a licence entry naming a LicenseRef)");
        }
        if (view.licence_entry_names.contains(id + ".txt")) {
            out.push_back(p + ": a licence entry is named " + id + ".txt, like the standard text");
        }
    }

    // The files: spelling or hyphenation, at least one.
    if (!view.has_content()) out.push_back(p + ": no spelling or hyphenation file");

    // The display name: some entry gives one.
    if (!view.has_name) out.push_back(p + ": no entry gives the locale's name");

    // The checks record that serves the locale.
    append_checks_record_line(view.locale, view.has_spelling(), needs_checks, checks_record_of(checks, view.locale),
                              out);
}

}  // namespace lexora
