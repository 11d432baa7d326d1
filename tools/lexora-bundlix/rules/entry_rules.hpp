#pragma once
// The rules over each manifest entry: locale tag, English, commit, pinned URL, digest, size, licence and
// class, duplicates, licence file name.

#include <vector>

#include "data/records.hpp"
#include "rules/check_messages.hpp"
#include "rules/rule_memo.hpp"

namespace lexora {

// For each entry in manifest order, the rules above in their order, each adding at most one line
// "file {position} ({locale} {kind name}): {message}", the position counted from 1.
void append_entry_lines(const std::vector<Entry>& entries, RuleMemo& memo, CheckMessages& out);
void append_entry_lines(const std::vector<Entry>& entries, CheckMessages& out);

}  // namespace lexora
