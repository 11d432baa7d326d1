#include "publish/write_pack.hpp"

#include <algorithm>

#include "publish/pack_licence.hpp"
#include "publish/pack_toml.hpp"
#include "publish/upstream_url.hpp"
#include "publish/zstd_compress.hpp"
#include "rules/licence_expression.hpp"
#include "rules/pack_file_name.hpp"
#include "tar/ustar_writer.hpp"

namespace lexora {

namespace {

constexpr std::string_view licences_folder = "LICENCES/";

// How pack.toml describes a fetched file.
SourceFile source_record(const FetchedFile& file) {
    const Entry& entry = file.entry;
    return {pack_file_name(entry), entry.url, entry.commit, entry.sha256, entry.licence, class_text(entry.class_)};
}

}  // namespace

std::expected<WrittenPack, std::string> write_pack(const LocaleView& view, const std::vector<FetchedFile>& files,
                                                   const std::map<std::string, std::string>& licences,
                                                   std::string_view version) {
    const std::string l(view.locale);
    WrittenPack pack{
        .bytes = {},
        .meta =
            {
                .locale = view.locale,
                .name = view.locale_display_name,
                .licence = pack_licence(view),
                .class_ = class_text(view.locale_class),
                .version = version,
                .upstream = upstream_url(view),
                .licence_texts = {},
                .source = {},
            },
    };
    PackMeta& meta = pack.meta;
    std::vector<PackMember> members;
    members.reserve(view.ids.size() + files.size() + 1);

    // The standard licence texts, in ascending order of their ids; a LicenseRef's text comes with one
    // of the locale's licence entries instead.
    for (const std::string_view id : view.ids) {
        if (is_licence_ref_id(id)) continue;
        std::string name = std::string(id) + ".txt";
        const auto text = licences.find(std::string(id));
        if (text == licences.end()) return std::unexpected(l + ": no language-data/licences/" + name);
        members.push_back({std::string(licences_folder) + name, text->second});
        meta.licence_texts.push_back(std::move(name));
    }

    // The fetched files, described in pack.toml in manifest order; then pack.toml itself.
    meta.source.reserve(files.size());
    for (const FetchedFile& file : files) {
        meta.source.push_back(source_record(file));
        members.push_back({meta.source.back().file, file.content});
    }
    const std::string pack_toml = serialize_pack_meta(meta);
    members.push_back({"pack.toml", pack_toml});

    // The members in the byte order of their paths; two of one path are refused.
    std::ranges::sort(members, {}, &PackMember::path);
    if (const auto twin = std::ranges::adjacent_find(members, {}, &PackMember::path); twin != members.end()) {
        return std::unexpected(l + ": two files named " + twin->path);
    }

    // The archive.
    std::vector<tar::Member> archive_members;
    archive_members.reserve(members.size());
    for (const PackMember& member : members) archive_members.push_back({member.path, member.data});
    std::string archive;
    if (auto written = tar::write_archive(archive_members)) {
        archive = std::move(*written);
    } else {
        return std::unexpected(l + "/" + members[written.error().member].path + ": " + written.error().reason);
    }

    // The archive compressed into one zstd frame.
    auto compressed = zstd_compress(archive);
    if (!compressed) return std::unexpected(l + ": zstd: " + compressed.error());
    pack.bytes = std::move(*compressed);
    return pack;
}

}  // namespace lexora
