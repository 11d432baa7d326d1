#pragma once
// The key of a checks file or a licence text: its file name's stem.

#include <optional>
#include <string>
#include <string_view>

namespace lexora {

// The stem of a directory entry's name when its extension is exactly `extension`. The extension
// follows the last "."; a name without "." or whose only "." is its first character has none. Stem
// and extension must be valid text.
std::optional<std::string> stem_with_extension(std::string_view name, std::string_view extension);

}  // namespace lexora
