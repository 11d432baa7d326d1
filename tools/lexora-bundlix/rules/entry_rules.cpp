/*
 * Checks each manifest entry with a fixed sequence of rules and appends lines labelled with the
 * entry's position from 1. A RuleMemo, made fresh by the two-argument overload or passed in,
 * answers the locale-tag and licence-class questions. A DuplicateRegister shared across the whole
 * walk remembers each pack file key, so the first entry with a key passes and each later one gets
 * a duplicate line. EntryLines prefixes each line with the label and builds it only when needed.
 */
#include "rules/entry_rules.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "data/read_limited.hpp"
#include "rules/last_url_segment.hpp"
#include "rules/licence_expression.hpp"
#include "rules/licence_file_name.hpp"
#include "rules/pack_file_name.hpp"
#include "rules/pinned_url.hpp"
#include "text/ascii.hpp"
#include "text/white_space.hpp"

namespace lexora {

namespace {

// Hex digits of either case pass here; whether the URL agrees with the commit is left to the
// pinned-URL rule.
bool is_full_commit(std::string_view commit) {
    return commit.size() == 40 && std::all_of(commit.begin(), commit.end(), text::is_hex_digit);
}

// The files of one locale's pack seen so far: the locale and, for a licence entry, the last segment
// of its URL (its pack file is "LICENCES/{segment}"), for any other entry its kind name. Views into
// the entries, which outlive the register.
struct PackFileKey {
    std::string_view locale;
    bool licence;
    std::string_view name;
    friend bool operator==(const PackFileKey&, const PackFileKey&) = default;
};

struct PackFileKeyHash {
    std::size_t operator()(const PackFileKey& key) const {
        const std::hash<std::string_view> hash;
        // Keys that differ only in the licence flag always hash apart by one; equality still
        // compares all three fields, so a collision costs only speed.
        return hash(key.locale) * 31 + hash(key.name) * 2 + key.licence;
    }
};

using DuplicateRegister = std::unordered_set<PackFileKey, PackFileKeyHash>;

// A case-sensitive test: "en" and "en-gb" match, while "eng", "en_GB" and "EN" do not.
bool is_english(std::string_view locale) { return locale == "en" || locale.starts_with("en-"); }

// "file {position} ({locale} {kind name})".
std::string entry_label(std::size_t position, const Entry& entry) {
    return "file " + std::to_string(position) + " (" + entry.locale + " " +
           std::string(kind_name(entry.kind)) + ")";
}

// The lines of one entry, each "{label}: {message}"; the label is made only once a line is.
class EntryLines {
public:
    EntryLines(std::size_t position, const Entry& entry, CheckMessages& out)
        : position_(position), entry_(entry), out_(out) {}

    // entry_label never returns an empty string, so the label is built at most once, and never for
    // an entry that passes.
    void add(const std::string& message) {
        if (label_.empty()) label_ = entry_label(position_, entry_);
        out_.push_back(label_ + ": " + message);
    }

private:
    std::size_t position_;
    const Entry& entry_;
    CheckMessages& out_;
    std::string label_;
};

void append_licence_line(const Entry& entry, RuleMemo& memo, EntryLines& lines) {
    if (text::is_blank(entry.licence)) {
        lines.add("no licence");
        return;
    }
    // Either the least restricted class the expression allows or the message why it cannot be
    // judged, which becomes the line.
    const auto& best = memo.class_of(entry.licence);
    if (!best) {
        lines.add(best.error());
        return;
    }
    const Class declared = entry.class_;
    // Classes rank from least restricted up: GPL-3.0-only is at best Download-only, so a declared
    // Embeddable lies below it and is flagged; a class above the best needs a non-blank note
    // unless the entry is a licence.
    if (declared < *best) {
        lines.add("class " + std::string(class_text(declared)) + " but " + entry.licence + " is at best " +
                  std::string(class_text(*best)));
    } else if (declared > *best && entry.kind != Kind::Licence &&
               (!entry.note || text::is_blank(*entry.note))) {
        lines.add("class " + std::string(class_text(declared)) + " is more restricted than " + entry.licence +
                  " needs: quote the evidence in `note`");
    }
}

void append_lines(std::size_t position, const Entry& entry, DuplicateRegister& seen, RuleMemo& memo,
                  CheckMessages& out) {
    EntryLines lines(position, entry, out);

    // No rule stops the others, so a locale such as en-GB gets both the tag line and the English
    // line.
    if (const auto& message = memo.locale_tag_message(entry.locale)) lines.add(*message);
    if (is_english(entry.locale)) lines.add("English is embedded, not a pack");
    if (!is_full_commit(entry.commit)) lines.add("commit must be a full 40-digit sha");
    if (auto message = check_pinned_url(entry.url, entry.commit)) lines.add(*message);
    if (!text::is_lower_hex(entry.sha256, 64)) lines.add("sha256 must be 64 lowercase hex digits");
    if (entry.size < 1 || entry.size > size_bound) {
        lines.add("size " + std::to_string(entry.size) + " is outside 1..=" + std::to_string(size_bound));
    }
    append_licence_line(entry, memo, lines);

    const bool licence = entry.kind == Kind::Licence;
    // insert gives false when the key is already there, so only later entries are flagged; licence
    // entries key on the last URL segment, so a/COPYING and b/COPYING clash, and the flag keeps a
    // licence named like a kind apart from that kind's entry.
    if (!seen.insert({entry.locale, licence, licence ? last_url_segment(entry.url) : kind_name(entry.kind)}).second) {
        const std::string key = licence ? pack_file_name(entry) : std::string(kind_name(entry.kind));
        lines.add("duplicate " + key + " for " + entry.locale);
    }

    if (licence && !licence_file_name_ok(last_url_segment(entry.url))) {
        lines.add("licence file name must be [A-Za-z0-9._-], not starting with '.'");
    }
}

}  // namespace

// Positions count from 1, and the register is sized for one key per entry.
void append_entry_lines(const std::vector<Entry>& entries, RuleMemo& memo, CheckMessages& out) {
    DuplicateRegister seen;
    seen.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) append_lines(i + 1, entries[i], seen, memo, out);
}

void append_entry_lines(const std::vector<Entry>& entries, CheckMessages& out) {
    RuleMemo memo;
    append_entry_lines(entries, memo, out);
}

}  // namespace lexora
