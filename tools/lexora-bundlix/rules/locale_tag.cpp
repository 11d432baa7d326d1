/*
 * Parses the locale with the bcp47 parser and turns a failure into a message carrying the parser's
 * error text. Otherwise it lower-cases the canonical string and compares it byte for byte with the
 * input.
 */
#include "rules/locale_tag.hpp"

#include "bcp47/language_identifier.hpp"
#include "text/ascii.hpp"

namespace lexora {

std::optional<std::string> check_locale_tag(std::string_view locale) {
    const auto parsed = bcp47::parse(locale);
    if (!parsed) {
        return std::string(locale) +
               " is not a BCP 47 locale: " + std::string(bcp47::error_text(parsed.error()));
    }
    const std::string canonical = text::to_ascii_lower(bcp47::to_canonical_string(*parsed));
    // An exact match is needed, so "pt_br" parses but fails as "pt-br", and "sl-rozaj-biske" fails
    // as "sl-biske-rozaj".
    if (canonical == locale) return std::nullopt;
    return std::string(locale) + ": write it as " + canonical;
}

}  // namespace lexora
