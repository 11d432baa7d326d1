/*
 * Parses a licence expression strictly, then either judges it against the allow-list or collects
 * the licence ids it names. The parser's items come in postfix order, so licence_class folds them
 * with a stack of classes: each requirement pushes its row's class, OR keeps the less restrictive
 * of the top two and AND the more restrictive. Every failure message starts with the expression as
 * given, then ": " and either the parser's display or a rule's reason.
 */
#include "rules/licence_expression.hpp"

#include <algorithm>
#include <variant>
#include <vector>

#include "rules/licence_allow_list.hpp"
#include "spdx/expression_parser.hpp"

namespace lexora {

namespace {

// The text by which a requirement's licence is looked up and reported; the addition takes no part.
std::string id_text(const spdx::Requirement& requirement) {
    // With or_later a "+" is appended, so "MPL-2.0+" is looked up as written and misses the list.
    if (const auto* listed = std::get_if<spdx::ListLicense>(&requirement.licence)) {
        std::string out(listed->info->id);
        if (listed->or_later) out += '+';
        return out;
    }
    const auto& ref = std::get<spdx::LicenseRef>(requirement.licence);
    if (ref.document) return "DocumentRef-" + *ref.document + ":LicenseRef-" + ref.id;
    return std::string(licence_ref_prefix) + ref.id;
}

std::expected<spdx::Expression, std::string> parse(std::string_view expression) {
    auto parsed = spdx::parse_strict(expression);
    if (!parsed) return std::unexpected(std::string(expression) + ": " + parsed.error().display());
    return std::move(*parsed);
}

}  // namespace

std::expected<Class, std::string> licence_class(std::string_view expression) {
    const auto parsed = parse(expression);
    if (!parsed) return std::unexpected(parsed.error());

    const auto malformed = [&] { return std::unexpected(std::string(expression) + ": malformed"); };
    std::vector<Class> stack;
    for (const auto& item : parsed->items) {
        if (const auto* requirement = std::get_if<spdx::Requirement>(&item)) {
            // Additions are refused before the same requirement's allow-list lookup; across
            // requirements, the first in item order gives the message.
            if (requirement->addition) {
                return std::unexpected(std::string(expression) + ": WITH exceptions are not allowed");
            }
            const auto id = id_text(*requirement);
            const auto* row = find_allowed_licence(id);
            if (!row) return std::unexpected(std::string(expression) + ": " + id + " is not in the licence allow-list");
            stack.push_back(row->best_class);
            continue;
        }
        // An operator needs two operands already on the stack. Example "MIT OR GPL-2.0-only AND
        // CC-BY-NC-SA-4.0": pushes Embeddable, DownloadOnly, Excluded; AND leaves Excluded; OR
        // gives min(Embeddable, Excluded) = Embeddable.
        if (stack.size() < 2) return malformed();
        const Class right = stack.back();
        stack.pop_back();
        const Class left = stack.back();
        stack.back() = std::get<spdx::Operator>(item) == spdx::Operator::Or ? std::min(left, right)
                                                                           : std::max(left, right);
    }
    if (stack.size() != 1) return malformed();
    return stack.front();
}

std::expected<IdSet, std::string> licence_ids(std::string_view expression) {
    const auto parsed = parse(expression);
    if (!parsed) return std::unexpected(parsed.error());
    IdSet ids;
    for (const auto& item : parsed->items) {
        if (const auto* requirement = std::get_if<spdx::Requirement>(&item)) ids.insert(id_text(*requirement));
    }
    return ids;
}

bool has_or_at_top(std::string_view expression) {
    const auto parsed = spdx::parse_strict(expression);
    if (!parsed || parsed->items.empty()) return false;
    // The last postfix item is the outermost operator; a lone requirement or a failed parse gives
    // false.
    const auto* last = std::get_if<spdx::Operator>(&parsed->items.back());
    return last && *last == spdx::Operator::Or;
}

}  // namespace lexora
