#pragma once
// The pinned-URL rule: an upstream URL must be a raw file of the code-hosting service at one commit.

#include <optional>
#include <string>
#include <string_view>

namespace lexora {

// Nothing when `url` is raw_file_prefix followed by <owner>/<repo>/<commit>/<path> with the given commit,
// else the message of the first check that fails.
std::optional<std::string> check_pinned_url(std::string_view url, std::string_view commit);

}  // namespace lexora
