#pragma once
// One locale's pack: its upstream files, the standard licence texts its expressions name, and
// pack.toml, as a tar archive compressed into one zstd frame. The same input always gives the same
// bytes.

#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/records.hpp"
#include "publish/pack_records.hpp"

namespace lexora {

// The pack's bytes, or the first failure:
//   "{L}: no language-data/licences/{id}.txt"  a standard id the locale names has no text
//   "{L}: two files named {path}"              two members with one path
//   "{L}/{path}: {reason}"                     the archive cannot hold a member
//   "{L}: zstd: {text}"                        compression failed
std::expected<std::string, std::string> write_pack(const std::vector<Entry>& entries, std::string_view locale,
                                                   const std::vector<FetchedFile>& files,
                                                   const std::map<std::string, std::string>& licences,
                                                   std::string_view version);

// One member per fetched file, in order: its entry's pack file name, a view of its content.
std::vector<PackMember> pack_member_records(const std::vector<FetchedFile>& files);

// The member's path without its leading "LICENCES/" (repeatedly): "{id}.txt" for a standard text.
std::string licence_text_name(const PackMember& member);

// How pack.toml describes a fetched file.
SourceFile source_record(const FetchedFile& file);

}  // namespace lexora
