#pragma once
// The release index: what `build` wrote, as index.json holds it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publish/pack_records.hpp"
#include "rules/locale_view.hpp"

namespace lexora {

// One pack written by the build. It owns all its texts.
struct PackRecord {
    std::string locale;
    std::string name;
    std::string version;
    std::string url;     // the base URL followed by "{locale}.tar.zst"
    std::string sha256;  // of the pack's bytes
    std::uint64_t size = 0;
    std::string licence;
    std::string class_;
    bool spelling = false;     // the locale has a spelling-dic entry
    bool hyphenation = false;  // the locale has a hyphenation entry
    std::optional<std::string> source;
};

struct ReleaseIndex {
    std::uint32_t format = 1;
    std::string release;
    std::vector<PackRecord> packs;  // in ascending byte order of the locale
};

// The record of the view's pack: what its pack.toml says, the digest and size of its bytes, and which
// kinds of file the locale has.
PackRecord make_pack_record(const LocaleView& view, const WrittenPack& pack, std::string_view base_url);

// The bytes of index.json: two-space pretty JSON with the keys in field order ("source" left out when
// there is none) and one line feed at the end.
std::string serialize_release_index(const ReleaseIndex& index);

// Appends the line feed that ends the file.
void append_final_newline(std::string& text);

}  // namespace lexora
