#pragma once
// The rules over each manifest entry: locale tag, English, commit, pinned URL, digest, size, licence and
// class, duplicates, licence file name.

#include <cstddef>
#include <string>
#include <vector>

#include "data/records.hpp"
#include "rules/check_messages.hpp"
#include "rules/rule_memo.hpp"

namespace lexora {

// "file {position} ({locale} {kind name})", the position counted from 1.
std::string entry_label(std::size_t position, const Entry& entry);

// Rules 1 to 9 for each entry in manifest order, each appending at most one line per entry.
void append_entry_lines(const std::vector<Entry>& entries, RuleMemo& memo, CheckMessages& out);
void append_entry_lines(const std::vector<Entry>& entries, CheckMessages& out);

}  // namespace lexora
