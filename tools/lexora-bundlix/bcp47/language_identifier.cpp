// Hand-written: the locale rule wants BCP 47 syntax and letter case only; a locale library replaces aliases.
#include "bcp47/language_identifier.hpp"

#include <algorithm>
#include <cstddef>

#include "text/ascii.hpp"
#include "text/split.hpp"

namespace lexora::bcp47 {

namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return is_alpha(c) || is_digit(c); }

bool all_of(std::string_view s, bool (*pred)(char)) { return std::all_of(s.begin(), s.end(), pred); }

std::string to_title(std::string_view s) {
    std::string out = text::to_ascii_lower(s);
    if (!out.empty()) out[0] = text::to_ascii_upper(out[0]);
    return out;
}

// unicode_language_subtag: 2, 3 or 5 to 8 letters.
bool is_language(std::string_view s) {
    return (s.size() == 2 || s.size() == 3 || (s.size() >= 5 && s.size() <= 8)) && all_of(s, is_alpha);
}

// unicode_script_subtag: 4 letters.
bool is_script(std::string_view s) { return s.size() == 4 && all_of(s, is_alpha); }

// unicode_region_subtag: 2 letters or 3 digits.
bool is_region(std::string_view s) {
    return (s.size() == 2 && all_of(s, is_alpha)) || (s.size() == 3 && all_of(s, is_digit));
}

// unicode_variant_subtag: 5 to 8 alphanumerics, or 4 starting with a digit.
bool is_variant(std::string_view s) {
    if (s.size() >= 5 && s.size() <= 8) return all_of(s, is_alnum);
    return s.size() == 4 && is_digit(s[0]) && all_of(s, is_alnum);
}

}  // namespace

std::string_view error_text(ParseError error) {
    switch (error) {
        case ParseError::InvalidLanguage: return "Parser error: The given language subtag is invalid";
        case ParseError::InvalidSubtag: return "Parser error: Invalid subtag";
    }
    return {};
}

std::expected<LanguageIdentifier, ParseError> parse(std::string_view text) {
    if (text.empty()) return std::unexpected(ParseError::InvalidLanguage);
    // Subtags are separated by "-" or "_"; empty ones are kept, and fit no place.
    const std::vector<std::string_view> subtags = text::split(text, "-_");

    LanguageIdentifier id;
    if (!is_language(subtags[0])) return std::unexpected(ParseError::InvalidLanguage);
    std::string language = text::to_ascii_lower(subtags[0]);
    if (language != "und") id.language = std::move(language);

    // Each later subtag must fit the next free place: script, then region, then variants. A subtag that
    // would go back to an earlier place (a script after a region) fits nowhere.
    enum class Place { Script, Region, Variant };
    Place next = Place::Script;
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        const std::string_view s = subtags[i];
        if (next == Place::Script && is_script(s)) {
            id.script = to_title(s);
            next = Place::Region;
        } else if (next != Place::Variant && is_region(s)) {
            id.region = text::to_ascii_upper(s);
            next = Place::Variant;
        } else if (is_variant(s)) {
            id.variants.push_back(text::to_ascii_lower(s));
            next = Place::Variant;
        } else {
            return std::unexpected(ParseError::InvalidSubtag);
        }
    }
    return id;
}

std::string to_canonical_string(const LanguageIdentifier& id) {
    std::string out = id.language.value_or("und");
    if (id.script) out += "-" + *id.script;
    if (id.region) out += "-" + *id.region;
    std::vector<std::string> variants = id.variants;
    std::sort(variants.begin(), variants.end());
    variants.erase(std::unique(variants.begin(), variants.end()), variants.end());
    for (const auto& v : variants) out += "-" + v;
    return out;
}

}  // namespace lexora::bcp47
