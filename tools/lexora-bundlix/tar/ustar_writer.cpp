// Hand-written: every header byte must be exact and fixed, which no archive library guarantees.
#include "tar/ustar_writer.hpp"

#include <cassert>
#include <optional>
#include <utility>
#include <vector>

#include "tar/ustar_header.hpp"

namespace lexora::tar {

namespace {

// How one member's path is laid out: its header's path fields, and whether a long-name entry goes first.
struct Layout {
    PathFields fields;
    bool long_name;
};

// Why a member cannot go in the archive, or nothing when it can.
std::optional<std::string> refusal_reason(const Member& member) {
    if (member.path.empty()) return "empty path";
    if (member.path.find('\0') != std::string_view::npos) return "path holds a zero byte";
    if (member.data.size() > largest_member_size) return "larger than 8589934591 bytes";
    // The long-name entry holds the path and a zero byte, under the same limit.
    if (member.path.size() >= largest_member_size) return "path longer than 8589934590 bytes";
    return std::nullopt;
}

void append_block(std::string& archive, const HeaderBlock& block) { archive.append(block.data(), block.size()); }

// The bytes, then zero bytes up to the next whole block.
void append_padded(std::string& archive, std::string_view bytes) {
    archive.append(bytes);
    archive.append(padded_length(bytes.size()) - bytes.size(), '\0');
}

}  // namespace

std::expected<std::string, Refusal> write_archive(std::span<const Member> members) {
    std::vector<Layout> layouts;
    layouts.reserve(members.size());
    std::size_t total = 2 * block_size;  // the end-of-archive blocks
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& member = members[i];
        if (auto reason = refusal_reason(member)) return std::unexpected(Refusal{i, std::move(*reason)});
        if (const auto fields = split_path(member.path)) {
            layouts.push_back({*fields, false});
        } else {
            layouts.push_back({{{}, shortened_name(member.path)}, true});
            total += block_size + padded_length(member.path.size() + 1);
        }
        total += block_size + padded_length(member.data.size());
    }

    std::string archive;
    archive.reserve(total);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& member = members[i];
        const Layout& layout = layouts[i];
        if (layout.long_name) {
            append_block(archive, long_name_header(member.path.size()));
            // The path with its zero byte, padded: the padding supplies that zero byte.
            archive.append(member.path);
            archive.append(padded_length(member.path.size() + 1) - member.path.size(), '\0');
        }
        append_block(archive, member_header(layout.fields, member.data.size()));
        append_padded(archive, member.data);
    }
    archive.append(2 * block_size, '\0');
    assert(archive.size() == total);
    return archive;
}

}  // namespace lexora::tar
