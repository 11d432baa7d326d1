#pragma once
// One locale's pack: its upstream files, the standard licence texts its expressions name, and
// pack.toml, as a tar archive compressed into one zstd frame. The same input always gives the same
// bytes.

#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "publish/pack_records.hpp"
#include "rules/locale_view.hpp"

namespace lexora {

// The pack of the view's locale from its fetched files (in manifest order), with its pack.toml
// content, or the first failure:
//   "{L}: no language-data/licences/{id}.txt"  a standard id the locale names has no text
//   "{L}: two files named {path}"              two members with one path
//   "{L}/{path}: {reason}"                     the archive cannot hold a member
//   "{L}: zstd: {text}"                        compression failed
// The pack's texts point into the view's locale and entries, and into the version.
std::expected<WrittenPack, std::string> write_pack(const LocaleView& view, const std::vector<FetchedFile>& files,
                                                   const std::map<std::string, std::string>& licences,
                                                   std::string_view version);

}  // namespace lexora
