#pragma once
// Hand-written: the locale rule wants BCP 47 syntax and letter case only; a locale library replaces aliases.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexora::bcp47 {

// A parsed language identifier: language, script, region, variants; no extensions.
// Subtags are held in their canonical letter case.
struct LanguageIdentifier {
    std::optional<std::string> language;  // none for "und"
    std::optional<std::string> script;    // "Latn"
    std::optional<std::string> region;    // "BE", "419"
    std::vector<std::string> variants;    // lower case, in the order written
};

enum class ParseError {
    InvalidLanguage,  // empty text, or the first subtag is no language subtag
    InvalidSubtag,    // a later subtag fits no place
};

// "Parser error: The given language subtag is invalid" or "Parser error: Invalid subtag".
std::string_view error_text(ParseError error);

// Parses a language identifier whose subtags are separated by "-" or "_", in any letter case.
std::expected<LanguageIdentifier, ParseError> parse(std::string_view text);

// The canonical form: language (or "und"), then script, region and the variants sorted without repeats,
// joined by "-".
std::string to_canonical_string(const LanguageIdentifier& id);

}  // namespace lexora::bcp47
