#pragma once
// Hand-written: every byte of a header block must be exact and fixed, which no archive library guarantees.
// The 512-byte header blocks of a ustar archive and how a path is laid out in them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lexora::tar {

inline constexpr std::size_t block_size = 512;
inline constexpr std::size_t name_field_length = 100;
inline constexpr std::size_t prefix_field_length = 155;
// The largest value the 12-byte size field holds: 11 octal digits (2^33 - 1).
inline constexpr std::uint64_t largest_member_size = 8'589'934'591;

using HeaderBlock = std::array<char, block_size>;

// A length rounded up to whole blocks.
constexpr std::size_t padded_length(std::size_t length) {
    return (length + block_size - 1) / block_size * block_size;
}

// The prefix and name fields of a member's header. The prefix is empty unless the path was split.
struct PathFields {
    std::string_view prefix;
    std::string_view name;
};

// The fields for a path that a ustar header holds by itself: as the name when it has at most 100 bytes,
// otherwise split at the last "/" among its first 156 bytes, so that the prefix is a non-empty leading part of
// at most 155 bytes and the name, everything after that "/", has 1 to 100 bytes. Nothing when the path cannot
// be held that way and needs a long-name entry.
std::optional<PathFields> split_path(std::string_view path);

// The name field for a path that has a long-name entry: its first 100 bytes, or fewer so as not to end
// inside a UTF-8 character.
std::string_view shortened_name(std::string_view path);

// The header of a regular file with the given path fields and data length (at most largest_member_size).
HeaderBlock member_header(PathFields path, std::uint64_t size);

// The header of the GNU long-name entry for a path of `path_length` bytes; the entry's data are the path and
// one zero byte.
HeaderBlock long_name_header(std::size_t path_length);

}  // namespace lexora::tar
