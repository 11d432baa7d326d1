// The ustar writer on members of any path and a small size, read back block by block by a reader of
// this file's own. The input is one member per piece between lines "%%" (an empty input is no
// members, and at most 64 are taken). A piece starts with six control bytes, then the text of the
// path: byte 0 says where in the text (modulo its length plus one) a run of byte 1 goes, bytes 2 and 3
// the run's length (0 to 1023), so that paths reach the 100, 155 and 512-byte limits from short
// inputs; bytes 4 and 5 the data's length (0 to 2047), the data being a byte pattern seeded by the
// member's index and the high bits of byte 5. A piece that runs short has zero control bytes. The
// writer refuses the first member whose path is empty or holds a zero byte, with its index and the
// reason, and takes every other set of members. In an archive it writes, every header has its
// checksum right, mode 644, owner 0:0, time 0, no owner names, and zero bytes wherever the writer
// puts nothing; each member is a "0" header with the ustar magic, whose name, or prefix "/" name, is
// the path, or, for a path that its last "/" among the first 156 bytes cannot split into a prefix of
// 1 to 155 bytes and a name of 1 to 100, a GNU long-name entry ("L", "././@LongLink", GNU magic)
// holding the path and a zero byte, then a "0" header named with the path's first 100 bytes cut back
// to a character boundary; then the data, padded with zero bytes to a whole block; then two zero
// blocks and nothing else.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/input_parts.hpp"
#include "fuzz/require.hpp"
#include "tar/ustar_writer.hpp"

namespace lexora::fuzz {
namespace {

using namespace std::string_view_literals;

constexpr std::size_t block = 512;
constexpr std::size_t control_bytes = 6;
constexpr std::size_t most_members = 64;

// A member's path and data, owned here; tar::Member only views them.
struct MemberBytes {
    std::string path;
    std::string data;
};

MemberBytes member_from(std::string_view piece, std::size_t index) {
    const auto control = [&](std::size_t i) -> std::size_t {
        return i < piece.size() ? static_cast<unsigned char>(piece[i]) : 0;
    };
    const std::string_view text = piece.substr(std::min(piece.size(), control_bytes));
    const std::size_t run_at = control(0) % (text.size() + 1);
    const std::size_t run_length = control(2) | (control(3) & 3) << 8;
    MemberBytes member;
    member.path.append(text.substr(0, run_at));
    member.path.append(run_length, static_cast<char>(control(1)));
    member.path.append(text.substr(run_at));
    member.data.resize(control(4) | (control(5) & 7) << 8);
    // No period of 256 bytes, and another start for every member, so that misplaced data shows.
    const std::size_t seed = (control(5) >> 3) + index;
    for (std::size_t i = 0; i < member.data.size(); ++i) {
        member.data[i] = static_cast<char>(seed + i * 131 + (i >> 8));
    }
    return member;
}

std::optional<std::string_view> refusal_reason(std::string_view path) {
    if (path.empty()) return "empty path";
    if (path.find('\0') != std::string_view::npos) return "path holds a zero byte";
    return std::nullopt;
}

bool all_zero(std::string_view bytes) { return bytes.find_first_not_of('\0') == std::string_view::npos; }

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A numeric field: octal digits in all but its last byte, which is zero.
std::optional<std::uint64_t> octal_field(std::string_view field) {
    if (field.back() != '\0') return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : field.substr(0, field.size() - 1)) {
        if (c < '0' || c > '7') return std::nullopt;
        value = value * 8 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// A text field: its bytes up to the first zero byte, every byte after that zero too.
std::string_view text_field(std::string_view field) {
    const std::string_view text = field.substr(0, field.find('\0'));
    require(all_zero(field.substr(text.size())), "a text field is zero bytes after its text");
    return text;
}

// What varies between the headers, once the fixed fields are checked.
struct Header {
    char typeflag;
    std::string_view name;
    std::string_view prefix;
    std::uint64_t size;
};

Header read_header(std::string_view h) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < block; ++i) sum += i >= 148 && i < 156 ? ' ' : static_cast<unsigned char>(h[i]);
    require(octal_field(h.substr(148, 8)) == sum,
            "the checksum is seven octal digits and a zero byte: the sum of the bytes, its own field as blanks");
    require(h.substr(100, 8) == "0000644\0"sv, "the mode is 644");
    require(h.substr(108, 8) == "0000000\0"sv && h.substr(116, 8) == "0000000\0"sv, "the owner is 0:0");
    require(h.substr(136, 12) == "00000000000\0"sv, "the time is 0");
    const std::optional<std::uint64_t> size = octal_field(h.substr(124, 12));
    require(size.has_value(), "the size is eleven octal digits and a zero byte");
    const char typeflag = h[156];
    const std::string_view magic = h.substr(257, 8);
    require((typeflag == '0' && magic == "ustar\0" "00"sv) || (typeflag == 'L' && magic == "ustar  \0"sv),
            "a file header has the ustar magic, a long-name header GNU's");
    require(all_zero(h.substr(157, 100)), "no link name");
    require(all_zero(h.substr(265, 64)), "no owner names");
    require(all_zero(h.substr(329, 16)), "the device numbers are zero bytes");
    require(all_zero(h.substr(500)), "the header's tail is zero bytes");
    return {typeflag, text_field(h.substr(0, 100)), text_field(h.substr(345, 155)), *size};
}

// Whether the writer gives the path a long-name entry: a path of at most 100 bytes is the name; a
// longer one splits at its last "/" among the first 156 bytes when that leaves a prefix and a name
// of 1 to 100 bytes.
bool needs_long_name(std::string_view path) {
    if (path.size() <= 100) return false;
    const std::size_t slash = path.substr(0, 156).rfind('/');
    return slash == std::string_view::npos || slash == 0 || slash + 1 == path.size() || path.size() - slash - 1 > 100;
}

// Reads the archive from its start, member by member.
class Reader {
public:
    explicit Reader(std::string_view archive) : archive_(archive) {}

    Header header() {
        require(archive_.size() - at_ >= block, "a header is a whole block inside the archive");
        const Header h = read_header(archive_.substr(at_, block));
        at_ += block;
        return h;
    }

    // The data of a header's size, after checking that zero bytes pad it to a whole block.
    std::string_view data(std::uint64_t size) {
        require(size <= archive_.size() - at_, "the data lies inside the archive");
        const std::size_t padded = (size + block - 1) / block * block;
        require(padded <= archive_.size() - at_, "the data's padding lies inside the archive");
        const std::string_view bytes = archive_.substr(at_, size);
        require(all_zero(archive_.substr(at_ + size, padded - size)), "zero bytes pad the data to a whole block");
        at_ += padded;
        return bytes;
    }

    std::string_view rest() const { return archive_.substr(at_); }

private:
    std::string_view archive_;
    std::size_t at_ = 0;
};

void require_archive(std::string_view archive, const std::vector<MemberBytes>& members) {
    Reader reader(archive);
    for (const MemberBytes& member : members) {
        const std::string_view path = member.path;
        Header header = reader.header();
        if (needs_long_name(path)) {
            require(header.typeflag == 'L', "a path that no header holds has a long-name entry first");
            require(header.name == "././@LongLink" && header.prefix.empty(), "the long-name entry's name");
            require(header.size == path.size() + 1, "the long-name entry's size counts the path and a zero byte");
            const std::string_view stored = reader.data(header.size);
            require(stored.substr(0, path.size()) == path && stored.back() == '\0',
                    "the long-name entry holds the path and a zero byte");
            header = reader.header();
            require(header.typeflag == '0', "a file header follows the long-name entry");
            // The first 100 bytes, less the continuation bytes (at most three) that would end the name
            // inside a character.
            const std::size_t cut = header.name.size();
            require(cut >= 97 && cut <= 100 && header.name == path.substr(0, cut) && header.prefix.empty(),
                    "after a long-name entry the name is the path's first 97 to 100 bytes");
            require(std::all_of(path.begin() + static_cast<std::ptrdiff_t>(cut) + 1, path.begin() + 101, is_continuation),
                    "the name is cut back only over continuation bytes");
            require(cut == 97 || !is_continuation(path[cut]), "the name is cut at a character boundary");
        } else {
            require(header.typeflag == '0', "a path that a header holds is a file header alone");
            if (path.size() <= 100) {
                require(header.name == path && header.prefix.empty(), "a path of at most 100 bytes is the name");
            } else {
                require(!header.prefix.empty() && !header.name.empty() &&
                            path == std::string(header.prefix) + "/" + std::string(header.name),
                        "a longer path is the prefix, \"/\" and the name");
            }
        }
        require(header.size == member.data.size(), "the size field is the data's length");
        require(reader.data(header.size) == member.data, "the data is the member's");
    }
    require(reader.rest().size() == 2 * block && all_zero(reader.rest()),
            "the archive ends with two zero blocks and nothing else");
}

}  // namespace
}  // namespace lexora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexora;
    using fuzz::require;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<fuzz::MemberBytes> owned;
    if (!input.empty()) {
        for (const std::string_view piece : fuzz::input_parts(input, "\n%%\n")) {
            if (owned.size() == fuzz::most_members) break;
            owned.push_back(fuzz::member_from(piece, owned.size()));
        }
    }
    std::vector<tar::Member> members;
    for (const fuzz::MemberBytes& m : owned) members.push_back({m.path, m.data});

    const auto archive = tar::write_archive(members);
    std::optional<std::size_t> refused;
    for (std::size_t i = 0; i < owned.size() && !refused; ++i) {
        if (fuzz::refusal_reason(owned[i].path)) refused = i;
    }
    if (!archive) {
        require(refused.has_value() && archive.error().member == *refused,
                "the refused member is the first with an empty path or a zero byte");
        require(archive.error().reason == *fuzz::refusal_reason(owned[*refused].path), "the refusal gives its reason");
        return 0;
    }
    require(!refused, "a member with an empty path or a zero byte is refused");
    fuzz::require_archive(*archive, owned);
    return 0;
}
