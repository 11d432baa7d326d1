#pragma once
// The locale-tag rule: a manifest locale must be a lower-case canonical BCP 47 tag.

#include <optional>
#include <string>
#include <string_view>

namespace lexora {

// Nothing when the locale passes, else "{locale} is not a BCP 47 locale: {parser error}" or
// "{locale}: write it as {lower-cased canonical form}".
std::optional<std::string> check_locale_tag(std::string_view locale);

}  // namespace lexora
