/*
 * Maps an entry's kind to its fixed name inside the pack. A licence file keeps its own name, the
 * last URL segment, under "LICENCES/".
 */
#include "rules/pack_file_name.hpp"

#include "rules/last_url_segment.hpp"

namespace lexora {

std::string pack_file_name(const Entry& entry) {
    switch (entry.kind) {
        case Kind::SpellingAff: return "spelling.aff";
        case Kind::SpellingDic: return "spelling.dic";
        case Kind::Hyphenation: return "hyphenation.pat";
        case Kind::Licence: return "LICENCES/" + std::string(last_url_segment(entry.url));
    }
    // Reached only for a kind value outside the four cases, which gets an empty name.
    return {};
}

}  // namespace lexora
