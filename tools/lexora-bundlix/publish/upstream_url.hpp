#pragma once
// The web address of the upstream directory a locale's files come from.

#include <optional>
#include <string>
#include <string_view>

#include "rules/locale_view.hpp"

namespace lexora {

// The web pages of the code-hosting service whose raw files the manifest pins.
inline constexpr std::string_view web_base = "https://github.com";

// From the first non-licence entry of the locale only: its URL after the raw-file prefix is cut at
// every "/" into owner, repository, commit, directories and file name (empty pieces kept), giving
// "{web_base}/{owner}/{repository}/tree/{commit}" and "/{directories}" when there are any. Nothing
// when that URL lacks the prefix or has fewer than four pieces, or the locale has no such entry.
std::optional<std::string> upstream_url(const LocaleView& view);

}  // namespace lexora
