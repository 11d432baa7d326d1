#include "rules/pinned_url.hpp"

#include <vector>

#include "rules/raw_file_prefix.hpp"
#include "text/split.hpp"
#include "text/white_space.hpp"

namespace lexora {

std::optional<std::string> check_pinned_url(std::string_view url, std::string_view commit) {
    if (!url.starts_with(raw_file_prefix)) {
        return "url must be a pinned raw file on " + std::string(raw_file_prefix);
    }
    const std::string_view rest = url.substr(raw_file_prefix.size());
    if (rest.find_first_of("#?\\") != std::string_view::npos || text::has_white_space(rest)) {
        return "url has a query, fragment, backslash or space";
    }
    const std::vector<std::string_view> segments = text::split(rest, "/");
    bool segments_ok = segments.size() >= 4;
    for (const std::string_view s : segments) {
        if (s.empty() || s == "." || s == "..") segments_ok = false;
    }
    if (!segments_ok) return "url must be <owner>/<repo>/<commit>/<path> with no empty or dot segments";
    if (segments[2] != commit) return "url is not pinned to commit " + std::string(commit);
    return std::nullopt;
}

}  // namespace lexora
