#pragma once
// What a licence expression allows, and which licences it names.

#include <expected>
#include <set>
#include <string>
#include <string_view>

#include "data/records.hpp"

namespace lexora {

// Licence id texts, without repeats, ordered by their bytes.
using IdSet = std::set<std::string>;

// The id text of a licence reference begins with this (letter case counts).
inline constexpr std::string_view licence_ref_prefix = "LicenseRef-";

// True for the id of a licence reference, whose text comes from a licence entry
// rather than from a standard licence text.
inline bool is_licence_ref_id(std::string_view id) { return id.starts_with(licence_ref_prefix); }

// The least restrictive class the expression allows, or the message
// "{expression}: ..." of the first problem.
std::expected<Class, std::string> licence_class(std::string_view expression);

// The id texts of every requirement of the expression (additions ignored).
std::expected<IdSet, std::string> licence_ids(std::string_view expression);

// True when the expression parses and its outermost operator is OR, however it is written ("OR",
// "or", with tabs around it...): joining it to another with AND would then change its meaning.
bool has_or_at_top(std::string_view expression);

}  // namespace lexora
