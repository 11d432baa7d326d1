#pragma once
// The records a pack is made from: the fetched files of a locale, the archive's members, and what
// pack.toml says; and the pack made from them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records.hpp"

namespace lexora {

// One upstream file of a locale, verified and ready to be packed.
struct FetchedFile {
    const Entry& entry;
    std::string content;
};

// One file inside the archive: a view of bytes that outlive the member list (a fetched file, a
// licence text of the tree, or the pack.toml text); nothing is copied before the archive is written.
struct PackMember {
    std::string path;
    std::string_view data;
};

// One upstream file as pack.toml describes it.
struct SourceFile {
    std::string file;  // its member's name in the pack
    std::string_view url;
    std::string_view commit;
    std::string_view sha256;
    std::string_view licence;  // the entry's own expression
    std::string_view class_;
};

// The content of pack.toml, in the order of its keys.
struct PackMeta {
    std::string_view locale;
    std::string_view name;
    std::string licence;
    std::string_view class_;
    std::string_view version;
    std::optional<std::string> upstream;
    std::vector<std::string> licence_texts;
    std::vector<SourceFile> source;
};

// A pack as written: its bytes and what its pack.toml says, which the release index records too.
struct WrittenPack {
    std::string bytes;
    PackMeta meta;
};

}  // namespace lexora
