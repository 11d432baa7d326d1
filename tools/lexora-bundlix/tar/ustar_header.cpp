// Hand-written: every byte of a header block must be exact and fixed, which no archive library guarantees.
#include "tar/ustar_header.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace lexora::tar {

namespace {

// Offsets and lengths of the header fields this writer fills in; every other byte stays zero.
constexpr std::size_t name_offset = 0;
constexpr std::size_t mode_offset = 100, mode_length = 8;
constexpr std::size_t uid_offset = 108, uid_length = 8;
constexpr std::size_t gid_offset = 116, gid_length = 8;
constexpr std::size_t size_offset = 124, size_length = 12;
constexpr std::size_t mtime_offset = 136, mtime_length = 12;
constexpr std::size_t checksum_offset = 148, checksum_length = 8;
constexpr std::size_t typeflag_offset = 156;
constexpr std::size_t magic_offset = 257;    // 6 bytes
constexpr std::size_t version_offset = 263;  // 2 bytes
constexpr std::size_t prefix_offset = 345;

constexpr std::string_view long_link_name = "././@LongLink";

void put_bytes(HeaderBlock& block, std::size_t offset, std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The value as octal digits filling all but the last byte of the field (leading zeros), then a zero byte.
void put_octal(HeaderBlock& block, std::size_t offset, std::size_t length, std::uint64_t value) {
    for (std::size_t i = length - 1; i-- > 0;) {
        block[offset + i] = static_cast<char>('0' + (value & 7));
        value >>= 3;
    }
    assert(value == 0 && "value does not fit its field");
    block[offset + length - 1] = '\0';
}

// The fields shared by both kinds of header: name, mode 644, owner 0:0, size, time 0 and type.
HeaderBlock base_header(std::string_view name, std::uint64_t size, char typeflag) {
    HeaderBlock block{};
    put_bytes(block, name_offset, name);
    put_octal(block, mode_offset, mode_length, 0644);
    put_octal(block, uid_offset, uid_length, 0);
    put_octal(block, gid_offset, gid_length, 0);
    put_octal(block, size_offset, size_length, size);
    put_octal(block, mtime_offset, mtime_length, 0);
    block[typeflag_offset] = typeflag;
    return block;
}

// Last step: the sum of all bytes, unsigned, with the checksum field itself counted as eight blanks.
void put_checksum(HeaderBlock& block) {
    std::memset(block.data() + checksum_offset, ' ', checksum_length);
    std::uint32_t sum = 0;
    for (const char c : block) sum += static_cast<unsigned char>(c);
    put_octal(block, checksum_offset, checksum_length, sum);
}

}  // namespace

std::optional<PathFields> split_path(std::string_view path) {
    if (path.size() <= name_field_length) return PathFields{{}, path};
    const std::size_t slash = path.substr(0, prefix_field_length + 1).rfind('/');
    // A slash at 0 would leave an empty prefix, and readers would then drop the leading "/".
    if (slash == std::string_view::npos || slash == 0) return std::nullopt;
    const std::string_view name = path.substr(slash + 1);
    if (name.empty() || name.size() > name_field_length) return std::nullopt;
    return PathFields{path.substr(0, slash), name};
}

std::string_view shortened_name(std::string_view path) {
    if (path.size() <= name_field_length) return path;
    std::size_t cut = name_field_length;
    // Step back over continuation bytes (10xxxxxx); a character has at most three of them.
    for (int steps = 0; steps < 3 && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80; ++steps) --cut;
    return path.substr(0, cut);
}

HeaderBlock member_header(PathFields path, std::uint64_t size) {
    assert(!path.name.empty() && path.name.size() <= name_field_length);
    assert(path.prefix.size() <= prefix_field_length);
    assert(size <= largest_member_size);
    HeaderBlock block = base_header(path.name, size, '0');
    put_bytes(block, magic_offset, "ustar");  // then a zero byte
    put_bytes(block, version_offset, "00");
    put_bytes(block, prefix_offset, path.prefix);
    put_checksum(block);
    return block;
}

HeaderBlock long_name_header(std::size_t path_length) {
    assert(path_length < largest_member_size);
    HeaderBlock block = base_header(long_link_name, path_length + 1, 'L');
    // GNU's magic and version: "ustar" and a blank, then a blank and a zero byte.
    put_bytes(block, magic_offset, "ustar ");
    put_bytes(block, version_offset, " ");
    put_checksum(block);
    return block;
}

}  // namespace lexora::tar
