/*
 * Checks an upstream URL in fixed steps and returns the message of the first that fails. The steps
 * are the raw-file prefix, then no query, fragment, backslash or white space after it, then at
 * least four non-empty, non-dot segments, and last the third segment against the commit. Passing
 * returns nothing.
 */
#include "rules/pinned_url.hpp"

#include <algorithm>

#include "rules/raw_file_prefix.hpp"
#include "text/white_space.hpp"

namespace lexora {

std::optional<std::string> check_pinned_url(std::string_view url, std::string_view commit) {
    if (!url.starts_with(raw_file_prefix)) {
        return "url must be a pinned raw file on " + std::string(raw_file_prefix);
    }
    const std::string_view rest = url.substr(raw_file_prefix.size());
    // Only the text after the prefix is scanned, so "prefix + ?" fails here before the segment
    // count is looked at.
    const bool query_fragment_or_backslash =
        std::any_of(rest.begin(), rest.end(), [](char c) { return c == '#' || c == '?' || c == '\\'; });
    if (query_fragment_or_backslash || text::has_white_space(rest)) {
        return "url has a query, fragment, backslash or space";
    }
    // The segments between the "/", walked in place: every URL of the manifest passes here.
    std::size_t count = 0;
    bool segments_ok = true;
    std::string_view third;
    for (std::size_t start = 0;;) {
        // find gives npos when no "/" is left, and min clamps it to the size so the last segment
        // runs to the end.
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        const std::string_view segment = rest.substr(start, end - start);
        // A trailing "/" makes an empty last segment, so "o/r/<commit>/" fails. The loop still
        // goes on to finish the count.
        if (segment.empty() || segment == "." || segment == "..") segments_ok = false;
        // Index 2 is the commit. For example, "o/r/abc/x" gives third "abc" and a count of 4.
        if (count++ == 2) third = segment;
        if (end == rest.size()) break;
        start = end + 1;
    }
    // Four or more segments are allowed, so the path may itself hold slashes, as in
    // "nl_NL/nl_NL.aff".
    if (!segments_ok || count < 4) return "url must be <owner>/<repo>/<commit>/<path> with no empty or dot segments";
    // This is an exact byte comparison with no case folding and no check of the commit's form.
    if (third != commit) return "url is not pinned to commit " + std::string(commit);
    return std::nullopt;
}

}  // namespace lexora
