#pragma once
// Looking up options among the words that follow the command word.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexora {

using Words = std::vector<std::string>;

// The value of the first occurrence of `name`: nothing when the option is not
// there, the message "{name} needs a value" when no value follows it.
std::expected<std::optional<std::string>, std::string> option_value(const Words& words, std::string_view name);

// Like option_value, but absence is the message "{name} is required" followed
// by a newline and the usage text.
std::expected<std::string, std::string> required_option(const Words& words, std::string_view name);

// True when some word is exactly "--no-download".
bool has_no_download_flag(const Words& words);

// The --only value cut at every ",": pieces untrimmed, empty pieces kept.
std::vector<std::string> split_only_list(std::string_view value);

// Appends "/" unless the URL already ends with one.
void ensure_trailing_slash(std::string& url);

}  // namespace lexora
