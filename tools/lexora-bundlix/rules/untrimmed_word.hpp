#pragma once
// Whether a list of check words holds a blank word or one with white space at either end.

#include <span>
#include <string>

namespace lexora {

// True at the first word that is blank or differs from its trimmed form; false otherwise (also for no
// words). The locale rules call it with a record's `correct` words, then its `incorrect` words.
bool has_untrimmed_word(std::span<const std::string> words);

}  // namespace lexora
