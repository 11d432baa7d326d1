/*
 * Checks write_archive in three ways: byte for byte against headers built by hand from the field
 * table, by exact archive lengths and refusals, and by having GNU tar list and extract what it
 * wrote. expected_header builds each header without the writer's helpers. expect_gnu_tar_reads
 * writes the archive into a temporary directory and runs tar through a shell. Members are only
 * views, so each test keeps the strings they point into alive until the archive is written.
 */
#include "tar/ustar_writer.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/shell.hpp"
#include "tests/tar_listing.hpp"
#include "tests/temp_dir.hpp"

namespace {

using lexora::tar::Member;
using lexora::tests::quoted;
using lexora::tests::run_shell;
using lexora::tests::ShellResult;
using lexora::tests::TempDir;

constexpr std::size_t block = 512;
// The length 8 must be given because the literal holds a zero byte: "ustar", a zero byte, then
// version "00".
constexpr std::string_view ustar_magic("ustar\0" "00", 8);
// The GNU magic and version as the long-name header writes them: "ustar", two blanks, then a zero
// byte.
constexpr std::string_view gnu_magic("ustar  \0", 8);

// A refusal becomes an exception naming the member's index, so a test that expects success fails
// with that index.
std::string archive_of(const std::vector<Member>& members) {
    auto archive = lexora::tar::write_archive(members);
    if (!archive) throw std::runtime_error("refused member " + std::to_string(archive.error().member));
    return std::move(*archive);
}

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// Zero-padded octal of at least `digits` digits, e.g. octal(11, 11) gives "00000000013".
std::string octal(std::size_t value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*zo", digits, value);
    return text;
}

// A header block laid out by hand from the field table, checksum included.
std::string expected_header(std::string_view name, std::size_t size, char typeflag, std::string_view magic_and_version,
                            std::string_view prefix = {}) {
    // The fields the writer fills in, at the same offsets. Every other byte stays zero.
    std::string h = zeros(block);
    h.replace(0, name.size(), name);
    h.replace(100, 8, "0000644" + zeros(1));
    h.replace(108, 8, "0000000" + zeros(1));
    h.replace(116, 8, "0000000" + zeros(1));
    h.replace(124, 12, octal(size, 11) + zeros(1));
    h.replace(136, 12, "00000000000" + zeros(1));
    h[156] = typeflag;
    h.replace(257, 8, magic_and_version);
    h.replace(345, prefix.size(), prefix);
    // The checksum field counts as eight blanks (8 * 32 = 256). The loop then adds every byte
    // outside offsets 148 to 155.
    unsigned sum = 8 * ' ';
    for (std::size_t i = 0; i < block; ++i) {
        if (i < 148 || i >= 156) sum += static_cast<unsigned char>(h[i]);
    }
    // Seven octal digits and a zero byte, matching what put_octal writes for an 8-byte field.
    h.replace(148, 8, octal(sum, 7) + zeros(1));
    return h;
}

// Since 7 is odd, the low byte of seed + i * 7 runs through all 256 values in every 256 bytes.
std::string bytes(std::size_t n, char seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7);
    return s;
}


// Writes the archive to a file; GNU tar must list every member in order (mode, owner, size, time, whole
// path) and extract the same bytes without a word on stderr.
void expect_gnu_tar_reads(const std::vector<Member>& members) {
    // write returns the file's path, which both shell commands use.
    const TempDir dir("lexora-tar");
    const std::string archive = dir.write("out.tar", archive_of(members));

    // TZ=UTC makes time 0 show as 1970-01-01 00:00. Literal quoting leaves non-ASCII and odd bytes
    // unescaped, so the listed path can be compared byte for byte with the member's path.
    const ShellResult listing = run_shell("TZ=UTC tar --quoting-style=literal -tvf " + quoted(archive));
    ASSERT_EQ(listing.status, 0) << listing.output;
    std::istringstream lines(listing.output);
    std::string line;
    // One listing line per member, in the same order as the members were given.
    for (const Member& member : members) {
        ASSERT_TRUE(std::getline(lines, line)) << "not listed: " << member.path;
        const lexora::tests::TarListing listed = lexora::tests::parse_tar_listing(line);
        EXPECT_EQ(listed.mode, "-rw-r--r--") << line;
        EXPECT_EQ(listed.owner, "0/0") << line;
        EXPECT_EQ(listed.size, std::to_string(member.data.size())) << line;
        EXPECT_EQ(listed.date_time, "1970-01-01 00:00") << line;
        EXPECT_EQ(listed.path, member.path);
    }
    // Any line left over means tar saw an entry the test did not write.
    EXPECT_FALSE(std::getline(lines, line)) << "listed more: " << line;

    const std::string out = dir.make_dir("x");
    // An empty output means tar printed no warning while extracting.
    const ShellResult extraction = run_shell("tar -xf " + quoted(archive) + " -C " + quoted(out));
    ASSERT_EQ(extraction.status, 0) << extraction.output;
    EXPECT_EQ(extraction.output, "");
    // Each member's bytes must come back at its own path below x.
    for (const Member& member : members) {
        EXPECT_EQ(TempDir::read(dir.path() / "x" / std::string(member.path)), member.data) << member.path;
    }
}

// 512 header bytes, plus 11 data bytes padded to 512, plus 1024 end bytes, gives 4 blocks.
TEST(UstarWriter, OneMemberIsHeaderDataPaddingAndTwoZeroBlocks) {
    const std::string archive = archive_of({{"dir/a.txt", "hello world"}});
    ASSERT_EQ(archive.size(), 4 * block);
    EXPECT_EQ(archive.substr(0, block), expected_header("dir/a.txt", 11, '0', ustar_magic));
    // The checksum: seven octal digits and a zero byte, no trailing blank.
    EXPECT_EQ(archive.substr(148, 7).find_first_not_of("01234567"), std::string::npos);
    // Offset 155 is the checksum's last byte, the zero that follows the seven digits.
    EXPECT_EQ(archive[155], '\0');
    // Offsets 329 to 344.
    EXPECT_EQ(archive.substr(329, 16), zeros(16));  // devmajor, devminor: zero bytes, not digits
    // The 11 data bytes, 501 bytes of padding, then the two end blocks.
    EXPECT_EQ(archive.substr(block), "hello world" + zeros(block - 11 + 2 * block));
}

// Expected lengths, worked: no members gives 1024. One empty member gives 512 + 1024. For sizes
// 10, 600 and 1500: three headers (1536) plus data blocks of 512, 1024 and 1536, plus 1024, gives
// 5632.
TEST(UstarWriter, ArchiveLengthIsExact) {
    struct Case {
        std::vector<std::size_t> sizes;
        std::size_t length;
    };
    const Case cases[] = {
        {{}, 1024}, {{0}, 1536}, {{1}, 2048}, {{512}, 2048}, {{513}, 2560}, {{10, 600, 1500}, 5632},
    };
    for (const Case& c : cases) {
        // `data` is filled before any Member is made, so the views point into strings that no
        // longer move.
        std::vector<std::string> data;
        for (const std::size_t size : c.sizes) data.push_back(bytes(size, 'a'));
        std::vector<Member> members;
        // Every member has the path "f". The writer does not check for repeated paths, and only
        // lengths are compared here.
        for (const std::string& d : data) members.push_back({"f", d});
        const std::string archive = archive_of(members);
        EXPECT_EQ(archive.size(), c.length) << c.sizes.size() << " members";
        EXPECT_EQ(archive.substr(archive.size() - 1024), zeros(1024));
    }
}

TEST(UstarWriter, GnuTarReadsMembersInTheGivenOrder) {
    // An explicit length of 4 keeps the zero byte and the high bytes.
    const std::string d512 = bytes(512, 'x'), d513 = bytes(513, 'y'), binary("\0\xff\n\x80", 4);
    // Neither member order nor path order is sorted, so a listing in this order shows the writer
    // keeps the given order. The empty literal and the default view both give zero-length members.
    expect_gnu_tar_reads({
        {"zeta.txt", ""},
        {"alpha/b.bin", d512},
        {"alpha/a.bin", d513},
        {"m", binary},
        {"no/data", std::string_view{}},
    });
}

TEST(UstarWriter, PathsThatFitTheNameAndPrefixFields) {
    struct Case {
        std::string path;
        std::string name;    // the name field before its zero bytes
        std::string prefix;  // the prefix field before its zero bytes
    };
    // 50 + 1 + 49 = 100 bytes.
    const std::string d50 = std::string(50, 'd') + "/" + std::string(49, 'f');
    std::vector<Case> cases = {
        {"short", "short", ""},
        {std::string(100, 'n'), std::string(100, 'n'), ""},  // fills the field, no zero byte
        {d50, d50, ""},                                       // 100 bytes with a "/": not split
        {std::string(155, 'p') + "/" + std::string(100, 'n'), std::string(100, 'n'), std::string(155, 'p')},
        {"a/" + std::string(60, 'b') + "/" + std::string(60, 'c'), std::string(60, 'c'), "a/" + std::string(60, 'b')},
    };
    // "LICENCES/" is 9 bytes. Each path splits at the slash at index 8, leaving a name of 92 to
    // 100 bytes.
    for (std::size_t length = 92; length <= 100; ++length) {  // paths of 101 to 109 bytes
        cases.push_back({"LICENCES/" + std::string(length, 'L'), std::string(length, 'L'), "LICENCES"});
    }

    // Each member's data is its own path, so extraction shows that each file landed at the right
    // path.
    std::vector<Member> members;
    for (const Case& c : cases) {
        // A one-byte member: header, one data block and two end blocks.
        const std::string archive = archive_of({{c.path, "x"}});
        ASSERT_EQ(archive.size(), 4 * block) << c.path;
        EXPECT_EQ(archive.substr(0, block), expected_header(c.name, 1, '0', ustar_magic, c.prefix)) << c.path;
        members.push_back({c.path, c.path});
    }
    expect_gnu_tar_reads(members);
}

struct LongNameCase {
    std::string path;
    std::size_t name_length;  // bytes of the path in the member's own name field
    bool extractable;         // GNU tar extracts it as is
};

std::vector<LongNameCase> long_name_cases() {
    // a200 is 201 bytes. So 201 + 201 + 109 = 511, whose path and zero byte fill one block, and
    // 201 + 201 + 198 = 600.
    const std::string a200 = std::string(200, 'a') + "/";
    // UTF-8 cases, traced through shortened_name. "é" is 2 bytes, so byte 100 starts a character
    // and the cut stays at 100. With a leading "a" it is a continuation byte, giving 99. "€" is 3
    // bytes: byte 100 is a continuation, so the cut is 99. With "ab" first it steps back twice to
    // 98. For 4-byte characters after "a", it steps back three times to 97.
    const auto repeat = [](std::string_view s, int n) {
        std::string out;
        while (n-- > 0) out += s;
        return out;
    };
    return {
        {std::string(160, 'a') + "/b.txt", 100, true},  // no "/" among the first 156 bytes
        {"dir/" + std::string(150, 'n'), 100, true},   // last part over 100 bytes
        {"a/b/" + std::string(120, 'c'), 100, true},
        {std::string(100, 'p') + "/" + std::string(100, 'q') + "/" + std::string(100, 'r'), 100, true},
        {a200 + a200 + std::string(109, 'b'), 100, true},  // 511 bytes: with its zero byte, one whole block
        {a200 + a200 + std::string(198, 'b'), 100, true},  // 600 bytes: two blocks
        {"/" + std::string(100, 's'), 100, false},         // an empty prefix would lose the leading "/"
        {std::string(120, 't') + "/", 100, false},         // nothing after the "/"
        // The name field is cut back to a UTF-8 character boundary.
        {repeat("\u00e9", 60), 100, true},
        {"a" + repeat("\u00e9", 60), 99, true},
        {repeat("\u20ac", 40), 99, true},
        {"ab" + repeat("\u20ac", 40), 98, true},
        {repeat("\U0001F600", 30), 100, true},
        {"a" + repeat("\U0001F600", 30), 97, true},
    };
}

// A 154-byte path: long-name header, one block of path, member header, data block and two end
// blocks make 6.
TEST(UstarWriter, LongNameEntryBytes) {
    const std::string path = "dir/" + std::string(150, 'n');
    const std::string archive = archive_of({{path, "x"}});
    ASSERT_EQ(archive.size(), 6 * block);
    EXPECT_EQ(archive.substr(0, block), expected_header("././@LongLink", path.size() + 1, 'L', gnu_magic));
    // The path's closing zero byte comes from the block's padding.
    EXPECT_EQ(archive.substr(block, block), path + zeros(block - path.size()));
    // The name field holds the first 100 bytes ("dir/" and 96 "n"), and the prefix stays empty.
    EXPECT_EQ(archive.substr(2 * block, block), expected_header(path.substr(0, 100), 1, '0', ustar_magic));
    EXPECT_EQ(archive.substr(3 * block), "x" + zeros(block - 1 + 2 * block));
}

TEST(UstarWriter, PathsThatNeedALongNameEntry) {
    const std::vector<LongNameCase> cases = long_name_cases();
    std::vector<Member> extractable;
    for (const LongNameCase& c : cases) {
        const std::string archive = archive_of({{c.path, "data"}});
        // Whole blocks for the path and its zero byte: 511 bytes gives 1, 600 gives 2.
        const std::size_t name_blocks = (c.path.size() + 1 + block - 1) / block;
        // Long-name header, name blocks, member header, one data block, then two end blocks.
        ASSERT_EQ(archive.size(), (1 + name_blocks + 2 + 2) * block) << c.path;
        EXPECT_EQ(archive.substr(0, block), expected_header("././@LongLink", c.path.size() + 1, 'L', gnu_magic));
        EXPECT_EQ(archive.substr(block, name_blocks * block), c.path + zeros(name_blocks * block - c.path.size()));
        const std::string header = archive.substr((1 + name_blocks) * block, block);
        // Size 4 is the length of "data". The name field holds only name_length bytes of the path.
        EXPECT_EQ(header, expected_header(c.path.substr(0, c.name_length), 4, '0', ustar_magic)) << c.path;
        if (c.extractable) extractable.push_back({c.path, c.path});
    }
    // A short member after the long-name entries shows that tar resumes at the right block.
    extractable.push_back({"after/the/long/names", "last"});
    expect_gnu_tar_reads(extractable);
}

TEST(UstarWriter, RefusesWhatAHeaderCannotHold) {
    // A range of 2^33 bytes that is reserved but never read.
    constexpr std::size_t huge = std::size_t{1} << 33;
    // The 2^33-byte view gets no memory, and PROT_NONE makes any read fault. refusal_reason checks
    // the size before any byte is read, so the pages are never touched.
    void* mapping = ::mmap(nullptr, huge, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    const std::string_view too_large(static_cast<const char*>(mapping), huge);
    // The explicit length keeps the zero byte in the path.
    const std::string_view zero_byte("a\0b", 3);

    struct Case {
        std::vector<Member> members;
        std::size_t member;
        std::string reason;
    };
    // The writer stops at the first refused member in order, so the last case reports index 0 even
    // though member 1 is also refused.
    const Case cases[] = {
        {{{"", "x"}}, 0, "empty path"},
        {{{"ok", "x"}, {zero_byte, "x"}}, 1, "path holds a zero byte"},
        {{{"ok", "x"}, {"big", too_large}}, 1, "larger than 8589934591 bytes"},
        {{{"", "x"}, {zero_byte, "x"}}, 0, "empty path"},  // the first refusal counts
    };
    for (const Case& c : cases) {
        const auto archive = lexora::tar::write_archive(c.members);
        ASSERT_FALSE(archive.has_value()) << c.reason;
        EXPECT_EQ(archive.error().member, c.member);
        EXPECT_EQ(archive.error().reason, c.reason);
    }
    ::munmap(mapping, huge);
}

}  // namespace
