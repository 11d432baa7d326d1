#include "publish/pack_licence.hpp"

#include <algorithm>
#include <vector>

#include "rules/licence_expression.hpp"

namespace lexora {

std::string parenthesize_or_parts(std::string_view part, std::size_t part_count) {
    std::string prepared;
    // A part whose outermost operator is OR but written otherwise than " OR " (in small letters, with
    // tabs) is wrapped too: joined to another part with AND unwrapped, it would mean another licence.
    const bool wrap = part_count >= 2 && (part.find(" OR ") != std::string_view::npos || has_or_at_top(part));
    if (wrap) prepared += '(';
    prepared += part;
    if (wrap) prepared += ')';
    return prepared;
}

std::string pack_licence(const LocaleView& view) {
    // Texts as written: two that differ in blanks or letter case are two parts.
    std::vector<std::string_view> parts;
    for (const Entry* entry : view.entries) {
        if (std::ranges::find(parts, entry->licence) == parts.end()) parts.push_back(entry->licence);
    }
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += " AND ";
        joined += parenthesize_or_parts(parts[i], parts.size());
    }
    return joined;
}

}  // namespace lexora
