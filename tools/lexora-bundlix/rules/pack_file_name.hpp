#pragma once
// The name that an entry's file bears inside its locale's pack.

#include <string>

#include "data/records.hpp"

namespace lexora {

// "spelling.aff", "spelling.dic", "hyphenation.pat", or "LICENCES/" followed by the last URL segment.
std::string pack_file_name(const Entry& entry);

}  // namespace lexora
