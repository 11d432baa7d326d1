/*
 * Looks up options in the words that follow the command word by scanning them in order. A name
 * matches only as a whole word with the same letter case, and the value is always the next word,
 * so "--cache=dir" is never found. option_value reports the first occurrence only, and
 * required_option adds the usage text when an option is absent.
 */
#include "app/options.hpp"

#include "app/usage.hpp"
#include "text/split.hpp"

namespace lexora {

std::expected<std::optional<std::string>, std::string> option_value(const Words& words, std::string_view name) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != name) continue;
        // A value can never begin with "--", so an option name is never taken as a value.
        if (i + 1 == words.size() || (words[i + 1].size() >= 2 && words[i + 1].starts_with("--"))) {
            // The size test lets "-" and "" count as values, while "--" itself is refused.
            return std::unexpected(std::string(name) + " needs a value");
        }
        // The loop returns here, so a later repeat of the option, even one with no value, is never
        // checked.
        return std::optional<std::string>(words[i + 1]);
    }
    return std::optional<std::string>();
}

std::expected<std::string, std::string> required_option(const Words& words, std::string_view name) {
    auto value = option_value(words, name);
    if (!value) return std::unexpected(std::move(value.error()));
    // The usage follows on its own line, so a caller can print the whole error as one message.
    if (!*value) return std::unexpected(std::string(name) + " is required\n" + std::string(usage_text));
    return std::move(**value);
}

bool has_no_download_flag(const Words& words) {
    for (const auto& word : words) {
        if (word == "--no-download") return true;
    }
    return false;
}

std::vector<std::string> split_only_list(std::string_view value) {
    const std::vector<std::string_view> pieces = text::split(value, ",");
    // Copying the pieces into owned strings means the result does not depend on how long `value`
    // lives.
    return std::vector<std::string>(pieces.begin(), pieces.end());
}

void ensure_trailing_slash(std::string& url) {
    // Only the last character is tested, so an empty URL becomes "/" and "a//" is left as it is.
    if (url.empty() || url.back() != '/') url.push_back('/');
}

}  // namespace lexora
