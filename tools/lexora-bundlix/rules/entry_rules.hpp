#pragma once
// The rules over each manifest entry: locale tag, English, commit, pinned URL, digest, size, licence and
// class, duplicates, licence file name.

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/records.hpp"
#include "rules/check_messages.hpp"
#include "rules/licence_memo.hpp"

namespace lexora {

// "file {position} ({locale} {kind name})", the position counted from 1.
std::string entry_label(std::size_t position, const Entry& entry);

// The (locale, key) pairs seen so far in one run of the entry rules.
using DuplicateRegister = std::set<std::pair<std::string, std::string>>;

// Rules 1 to 9 for one entry, each appending at most one line.
void append_entry_lines(std::size_t position, const Entry& entry, DuplicateRegister& seen, LicenceMemo& memo,
                        CheckMessages& out);

// The entry rules over all entries in manifest order, with one duplicate register.
void append_entry_lines(const std::vector<Entry>& entries, LicenceMemo& memo, CheckMessages& out);
void append_entry_lines(const std::vector<Entry>& entries, CheckMessages& out);

}  // namespace lexora
