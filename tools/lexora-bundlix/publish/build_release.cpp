/*
 * Groups the manifest's entries by locale, checks the --only names, makes the output directory,
 * then visits each locale once in ascending byte order. For each selected and published locale it
 * fetches the files, writes the pack, writes it to disk and appends its record. index.json is
 * written only after the loop ends. One RuleMemo is passed to every make_locale_view call.
 */
#include "publish/build_release.hpp"

#include <algorithm>

#include "fetch/fetch_entry.hpp"
#include "os/file_system.hpp"
#include "publish/is_published.hpp"
#include "publish/write_pack.hpp"
#include "rules/locale_groups.hpp"
#include "rules/locale_view.hpp"
#include "rules/rule_memo.hpp"

namespace lexora {

std::expected<ReleaseIndex, std::string> build_release(const std::vector<Entry>& entries,
                                                       const std::map<std::string, Checks>& checks,
                                                       const std::map<std::string, std::string>& licences,
                                                       const BuildOptions& options) {
    // Every locale once, in ascending byte order, with its entries in file order.
    const LocaleGroups locales = group_by_locale(entries);
    // Only presence is tested, so duplicate names pass here. An empty name is looked up like any
    // other and fails unless such a locale exists; it never means every locale.
    for (const std::string& name : options.only) {
        if (!locales.contains(name)) return std::unexpected(name + ": no such locale in the manifest");
    }
    // Only made after all names are checked, so an unknown name leaves nothing on disk.
    if (auto made = os::create_directories(options.out_dir); !made) return std::unexpected(std::move(made.error()));

    ReleaseIndex index;
    index.release = options.release;
    RuleMemo memo;
    for (const auto& group : locales) {
        // named has two uses: with a non-empty list it selects the locale, and it turns an
        // unpublished locale from a skip into an error. Each group is visited once, so a name
        // given twice still gives one pack.
        const bool named = std::ranges::find(options.only, group.first) != options.only.end();
        if (!options.only.empty() && !named) continue;
        const LocaleView view = make_locale_view(entries, group, memo);
        if (!is_published(view, checks)) {
            if (named) return std::unexpected(std::string(view.locale) + ": hidden or Excluded, not published");
            continue;
        }

        // The locale's files and pack live only until its record is made.
        std::vector<FetchedFile> files;
        files.reserve(view.entries.size());
        for (const Entry* entry : view.entries) {
            // Any failure returns at once; packs written for earlier locales stay on disk.
            auto content = fetch_entry(*entry, options.cache_dir, options.download);
            if (!content) return std::unexpected(std::move(content.error()));
            files.push_back({*entry, std::move(*content)});
        }
        const auto pack = write_pack(view, files, licences, options.version);
        if (!pack) return std::unexpected(pack.error());
        const std::string pack_path = os::join_path(options.out_dir, std::string(view.locale) + ".tar.zst");
        if (auto written = os::write_file(pack_path, pack->bytes); !written) {
            return std::unexpected(std::move(written.error()));
        }
        // Records follow the loop's byte order, and so does index.json.
        index.packs.push_back(make_pack_record(view, *pack, options.base_url));
    }

    // Reached only when every pack was written, so a failed build leaves an earlier index.json as
    // it was.
    const std::string index_path = os::join_path(options.out_dir, "index.json");
    if (auto written = os::write_file(index_path, serialize_release_index(index)); !written) {
        return std::unexpected(std::move(written.error()));
    }
    return index;
}

}  // namespace lexora
