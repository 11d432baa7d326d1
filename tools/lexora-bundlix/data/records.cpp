/*
 * Turns Kind and Class values into text: kind_text gives the lowercase hyphenated spelling,
 * kind_name the enumerator's name, and class_text a class's spelling. Each switch lists every
 * enumerator, and any other value returns an empty view.
 */
#include "data/records.hpp"

namespace lexora {

std::string_view kind_text(Kind kind) {
    switch (kind) {
        case Kind::SpellingAff: return "spelling-aff";
        case Kind::SpellingDic: return "spelling-dic";
        case Kind::Hyphenation: return "hyphenation";
        case Kind::Licence: return "licence";
    }
    return {};
}

std::string_view kind_name(Kind kind) {
    switch (kind) {
        case Kind::SpellingAff: return "SpellingAff";
        case Kind::SpellingDic: return "SpellingDic";
        case Kind::Hyphenation: return "Hyphenation";
        case Kind::Licence: return "Licence";
    }
    return {};
}

std::string_view class_text(Class cls) {
    switch (cls) {
        case Class::Embeddable: return "Embeddable";
        // This text differs from the enumerator's name.
        case Class::DownloadOnly: return "Download-only";
        case Class::Excluded: return "Excluded";
    }
    return {};
}

}  // namespace lexora
