#include "publish/write_pack.hpp"

#include <algorithm>

#include "publish/locale_display_name.hpp"
#include "publish/pack_licence.hpp"
#include "publish/pack_toml.hpp"
#include "publish/upstream_url.hpp"
#include "publish/zstd_compress.hpp"
#include "rules/licence_expression.hpp"
#include "rules/locale_class.hpp"
#include "rules/pack_file_name.hpp"
#include "tar/ustar_writer.hpp"

namespace lexora {

namespace {

constexpr std::string_view licences_folder = "LICENCES/";

}  // namespace

std::vector<PackMember> pack_member_records(const std::vector<FetchedFile>& files) {
    std::vector<PackMember> members;
    members.reserve(files.size());
    for (const FetchedFile& file : files) members.push_back({pack_file_name(file.entry), file.content});
    return members;
}

std::string licence_text_name(const PackMember& member) {
    std::string_view name = member.path;
    while (name.starts_with(licences_folder)) name.remove_prefix(licences_folder.size());
    return std::string(name);
}

SourceFile source_record(const FetchedFile& file) {
    const Entry& entry = file.entry;
    return {pack_file_name(entry), entry.url, entry.commit, entry.sha256, entry.licence, class_text(entry.class_)};
}

std::expected<std::string, std::string> write_pack(const std::vector<Entry>& entries, std::string_view locale,
                                                   const std::vector<FetchedFile>& files,
                                                   const std::map<std::string, std::string>& licences,
                                                   std::string_view version) {
    const std::string l(locale);

    // 1. The standard licence texts, in ascending order of their ids; a LicenseRef's text comes
    //    with one of the locale's licence entries instead.
    std::vector<PackMember> standard_texts;
    for (const std::string& id : licence_ids_of_locale(entries, locale)) {
        if (is_licence_ref_id(id)) continue;
        const auto text = licences.find(id);
        if (text == licences.end()) return std::unexpected(l + ": no language-data/licences/" + id + ".txt");
        standard_texts.push_back({std::string(licences_folder) + id + ".txt", text->second});
    }

    // 2, 3. What pack.toml says, and its text.
    PackMeta meta{
        .locale = locale,
        .name = locale_display_name(entries, locale),
        .licence = pack_licence(entries, locale),
        .class_ = class_text(locale_class(entries, locale)),
        .version = version,
        .upstream = upstream_url(entries, locale),
        .licence_texts = {},
        .source = {},
    };
    for (const PackMember& member : standard_texts) meta.licence_texts.push_back(licence_text_name(member));
    meta.source.reserve(files.size());
    for (const FetchedFile& file : files) meta.source.push_back(source_record(file));
    const std::string pack_toml = serialize_pack_meta(meta);

    // 4, 5. The members, sorted by the bytes of their paths; two of one path are refused.
    std::vector<PackMember> members = pack_member_records(files);
    members.insert(members.end(), standard_texts.begin(), standard_texts.end());
    members.push_back({"pack.toml", pack_toml});
    std::ranges::sort(members, {}, &PackMember::path);
    if (const auto twin = std::ranges::adjacent_find(members, {}, &PackMember::path); twin != members.end()) {
        return std::unexpected(l + ": two files named " + twin->path);
    }

    // 6. The archive.
    std::vector<tar::Member> archive_members;
    archive_members.reserve(members.size());
    for (const PackMember& member : members) archive_members.push_back({member.path, member.data});
    std::string archive;
    if (auto written = tar::write_archive(archive_members)) {
        archive = std::move(*written);
    } else {
        return std::unexpected(l + "/" + members[written.error().member].path + ": " + written.error().reason);
    }

    // 7. The pack.
    auto pack = zstd_compress(archive);
    if (!pack) return std::unexpected(l + ": zstd: " + pack.error());
    return pack;
}

}  // namespace lexora
