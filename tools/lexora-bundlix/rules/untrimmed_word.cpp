#include "rules/untrimmed_word.hpp"

#include "text/white_space.hpp"

namespace lexora {

bool has_untrimmed_word(std::span<const std::string> words) {
    for (const std::string& word : words) {
        const std::string_view trimmed = text::trim(word);
        if (trimmed.empty() || trimmed.size() != word.size()) return true;
    }
    return false;
}

}  // namespace lexora
