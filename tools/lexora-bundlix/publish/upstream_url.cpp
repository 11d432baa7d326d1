/*
 * Builds the link by slicing the raw-file URL into pieces; the loop returns on the first
 * non-licence entry it meets, whatever the outcome, so later entries of the locale are never
 * looked at.
 */
#include "publish/upstream_url.hpp"

#include "rules/raw_file_prefix.hpp"
#include "text/split.hpp"

namespace lexora {

std::optional<std::string> upstream_url(const LocaleView& view) {
    for (const Entry* entry : view.entries) {
        if (entry->kind == Kind::Licence) continue;
        // Only this entry counts.
        std::string_view url = entry->url;
        if (!url.starts_with(raw_file_prefix)) return std::nullopt;
        url.remove_prefix(raw_file_prefix.size());
        const std::vector<std::string_view> segments = text::split(url, "/");
        // Four pieces is the least: "o/r/c/f" gives owner, repository, commit and file, while a
        // trailing "/" leaves an empty last piece that is dropped like a file name.
        if (segments.size() < 4) return std::nullopt;
        std::string link(web_base);
        link += "/";
        link += segments[0];
        link += "/";
        link += segments[1];
        link += "/tree/";
        link += segments[2];
        // The file name, the last segment, is dropped.
        for (std::size_t i = 3; i + 1 < segments.size(); ++i) {
            link += "/";
            link += segments[i];
        }
        return link;
    }
    return std::nullopt;
}

}  // namespace lexora
