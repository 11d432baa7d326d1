#include "publish/write_pack.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "publish/pack_toml.hpp"
#include "tar/ustar_writer.hpp"
#include "tests/check_fixture.hpp"
#include "tests/shell.hpp"
#include "tests/tar_listing.hpp"
#include "tests/temp_dir.hpp"
#include "tests/view_fixture.hpp"

// The packs are read back only with the zstd command and GNU tar, never with the project's own code.
// The header format of the archive is the tar writer's, fixed by its own tests: here the archive is
// only compared with what the tar writer makes of the members.

namespace {

using lexora::Class;
using lexora::Entry;
using lexora::FetchedFile;
using lexora::Kind;
using lexora::RuleMemo;
using lexora::WrittenPack;
using lexora::tests::quoted;
using lexora::tests::run_shell;
using lexora::tests::ShellResult;
using lexora::tests::TempDir;
namespace fixture = lexora::fixture;
using namespace std::string_literals;

const std::string version = "2026.1.0";

// Runs a command that must succeed without a word.
void run_quietly(const std::string& command) {
    const ShellResult result = run_shell(command);
    if (result.status != 0 || !result.output.empty()) {
        throw std::runtime_error(command + " -> " + std::to_string(result.status) + ": " + result.output);
    }
}


// Pseudo-random dictionary lines: compressible like a word list, but not by much.
std::string word_list(std::size_t length, std::uint32_t seed) {
    std::string text;
    text.reserve(length + 16);
    while (text.size() < length) {
        seed = seed * 1664525u + 1013904223u;
        const std::size_t letters = 3 + (seed >> 28);
        for (std::size_t i = 0; i < letters; ++i) {
            seed = seed * 1664525u + 1013904223u;
            text += static_cast<char>('a' + (seed >> 24) % 26);
        }
        text += (seed & 0x100) != 0 ? "/AB\n" : "\n";
    }
    text.resize(length);
    return text;
}

// A locale's manifest (other locales' entries included), its fetched files and the licence texts of
// the tree. The fetched files refer to the entries, so they are made when the pack is written.
struct Locale {
    std::vector<Entry> entries;
    std::vector<std::pair<std::size_t, std::string>> contents;  // entry index, bytes, in manifest order
    std::map<std::string, std::string> licences;

    std::expected<WrittenPack, std::string> pack(std::string_view locale = "nl") const {
        std::vector<FetchedFile> files;
        for (const auto& [index, bytes] : contents) files.push_back({entries.at(index), bytes});
        RuleMemo memo;
        return lexora::write_pack(lexora::fixture::view_of(entries, locale, memo), files, licences, version);
    }
};

std::string packed(const Locale& locale) {
    auto pack = locale.pack();
    if (!pack) throw std::runtime_error("write_pack failed: " + pack.error());
    return std::move(pack->bytes);
}

Entry with_sha256(Entry entry, char digit) {
    entry.sha256 = std::string(64, digit);
    return entry;
}

const std::string nl_aff = "SET UTF-8\r\nTRY esianrtolcdugmphbyfvkwzj\r\n";
const std::string nl_dic = "3\nappel/S\nbeer\0\xff\xfe\nzee\r\n"s;  // a zero byte, bytes no text has, CR LF
const std::string nl_copying = "Copyright (c) the Dutch word list authors\n";
const std::string mit_text = "MIT License\n\nPermission is hereby granted, free of charge...\n";

// "nl" as a manifest holds it: an affix file, a dictionary and a COPYING notice under MIT, after a
// "de" entry whose licence has no text in the tree and whose name is not nl's.
Locale typical_nl(std::string dic = nl_dic) {
    Locale nl;
    nl.entries = {
        fixture::changed(fixture::entry("de", Kind::SpellingAff, "de.aff"),
                         [](Entry& e) {
                             e.licence = "ISC";
                             e.name = "Deutsch";
                         }),
        with_sha256(fixture::changed(fixture::entry("nl", Kind::SpellingAff, "nl_NL.aff"),
                                     [](Entry& e) { e.name = "Nederlands"; }),
                    'a'),
        with_sha256(fixture::entry("nl", Kind::SpellingDic, "nl_NL.dic"), 'b'),
        with_sha256(fixture::entry("nl", Kind::Licence, "COPYING"), 'c'),
    };
    nl.contents = {{1, nl_aff}, {2, std::move(dic)}, {3, nl_copying}};
    nl.licences = {{"Apache-2.0", "Apache License\n"}, {"MIT", mit_text}};
    return nl;
}

// One member as GNU tar lists and extracts it.
struct Member {
    std::string path;
    std::string data;
    bool operator==(const Member&) const = default;
};

std::vector<std::string> paths_of(const std::vector<Member>& members) {
    std::vector<std::string> paths;
    for (const Member& member : members) paths.push_back(member.path);
    return paths;
}

const std::string& data_of(const std::vector<Member>& members, std::string_view path) {
    const auto found = std::ranges::find(members, path, &Member::path);
    if (found == members.end()) throw std::runtime_error("no member " + std::string(path));
    return found->data;
}

// The pack's archive, decompressed by the zstd command.
std::string zstd_decompress(const std::string& pack) {
    const TempDir dir("lexora-pack");
    const std::string file = dir.write("pack.tar.zst", pack);
    run_quietly("zstd -q -d -c " + quoted(file) + " > " + quoted(dir / "archive.tar"));
    return TempDir::read(dir / "archive.tar");
}

// The members in archive order: decompressed with zstd, listed and extracted with GNU tar. Every
// listing line must show a plain file, mode 644, owner 0/0, time 0 and the extracted size.
std::vector<Member> unpack(const std::string& pack) {
    const TempDir dir("lexora-pack");
    const std::string file = dir.write("pack.tar.zst", pack);
    const std::string archive = dir / "archive.tar";
    run_quietly("zstd -q -d -c " + quoted(file) + " > " + quoted(archive));
    const ShellResult listing = run_shell("TZ=UTC tar --quoting-style=literal -tvf " + quoted(archive));
    if (listing.status != 0) throw std::runtime_error("tar -tvf: " + listing.output);
    run_quietly("tar -xf " + quoted(archive) + " -C " + quoted(dir.make_dir("x")));

    std::vector<Member> members;
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        const lexora::tests::TarListing listed = lexora::tests::parse_tar_listing(line);
        EXPECT_EQ(listed.mode, "-rw-r--r--") << line;
        EXPECT_EQ(listed.owner, "0/0") << line;
        EXPECT_EQ(listed.date_time, "1970-01-01 00:00") << line;
        Member member{listed.path, TempDir::read(dir.path() / "x" / listed.path)};
        EXPECT_EQ(listed.size, std::to_string(member.data.size())) << line;
        members.push_back(std::move(member));
    }
    return members;
}

// The line of a text that starts with the prefix, or "" when there is none.
std::string line_starting(const std::string& text, std::string_view prefix) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(prefix)) return line;
    }
    return "";
}

// The zstd command, given the pack's archive on standard input, must write the very same bytes:
// status 0 when cmp finds none differ.
ShellResult compare_with_zstd_command(const std::string& pack) {
    const TempDir dir("lexora-pack");
    const std::string file = quoted(dir.write("pack.tar.zst", pack));
    return run_shell("zstd -q -d -c " + file + " | zstd -q -19 --single-thread --no-check -c - | cmp - " + file);
}

// Compares two packs (or archives) without printing megabytes when they differ.
void expect_same_bytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return;
    const auto diff = std::ranges::mismatch(actual, expected);
    ADD_FAILURE() << "bytes differ: " << actual.size() << " and " << expected.size() << " bytes, first at "
                  << (diff.in1 - actual.begin());
}

TEST(WritePack, TypicalLocaleReadsBackWithZstdAndGnuTar) {
    const Locale nl = typical_nl();
    const auto pack = nl.pack();
    ASSERT_TRUE(pack) << pack.error();
    const std::vector<Member> members = unpack(pack->bytes);

    // The standard text and the notice in byte order among the other members; the "de" entry's ISC
    // and the unnamed Apache-2.0 text stay out.
    ASSERT_EQ(paths_of(members),
              (std::vector<std::string>{"LICENCES/COPYING", "LICENCES/MIT.txt", "pack.toml", "spelling.aff",
                                        "spelling.dic"}));
    EXPECT_EQ(data_of(members, "LICENCES/COPYING"), nl_copying);
    EXPECT_EQ(data_of(members, "LICENCES/MIT.txt"), mit_text);
    EXPECT_EQ(data_of(members, "spelling.aff"), nl_aff);
    EXPECT_EQ(data_of(members, "spelling.dic"), nl_dic);

    // The [[source]] tables follow the manifest (affix, dictionary, notice), not the archive.
    const std::string c = fixture::commit;
    const std::string expected_toml =
        "locale = \"nl\"\n"
        "name = \"Nederlands\"\n"
        "licence = \"MIT\"\n"
        "class = \"Embeddable\"\n"
        "version = \"2026.1.0\"\n"
        "upstream = \"https://github.com/LibreOffice/dictionaries/tree/" + c + "/nl\"\n"
        "licence_texts = [\"MIT.txt\"]\n"
        "\n"
        "[[source]]\n"
        "file = \"spelling.aff\"\n"
        "url = \"" + fixture::url("nl/nl_NL.aff") + "\"\n"
        "commit = \"" + c + "\"\n"
        "sha256 = \"" + std::string(64, 'a') + "\"\n"
        "licence = \"MIT\"\n"
        "class = \"Embeddable\"\n"
        "\n"
        "[[source]]\n"
        "file = \"spelling.dic\"\n"
        "url = \"" + fixture::url("nl/nl_NL.dic") + "\"\n"
        "commit = \"" + c + "\"\n"
        "sha256 = \"" + std::string(64, 'b') + "\"\n"
        "licence = \"MIT\"\n"
        "class = \"Embeddable\"\n"
        "\n"
        "[[source]]\n"
        "file = \"LICENCES/COPYING\"\n"
        "url = \"" + fixture::url("nl/COPYING") + "\"\n"
        "commit = \"" + c + "\"\n"
        "sha256 = \"" + std::string(64, 'c') + "\"\n"
        "licence = \"MIT\"\n"
        "class = \"Embeddable\"\n";
    const std::string& toml = data_of(members, "pack.toml");
    EXPECT_EQ(std::ranges::count(toml, '\n'), 31);
    EXPECT_EQ(toml, expected_toml);
    // What the pack returns of its pack.toml (and the index records) is what the archive holds.
    EXPECT_EQ(lexora::serialize_pack_meta(pack->meta), expected_toml);
}

TEST(WritePack, MembersSortByUnsignedBytesWhileLicenceTextsFollowIdOrder) {
    // Only the non-licence entries' ids get a text: every licence entry here says Apache-2.0, whose
    // text the tree has, and it never appears.
    struct Case {
        std::string aff_licence, dic_licence;
        std::vector<std::string> notices;  // the licence entries' file names, in manifest order
        std::vector<std::string> paths;    // the archive's members, in order
        std::string licence_texts;         // pack.toml's line
    };
    const Case cases[] = {
        // "-" (0x2D) sorts before "." (0x2E): the longer id's text comes first.
        {"BSD-3-Clause OR BSD-3-Clause-Clear",
         "BSD-3-Clause",
         {"COPYING"},
         {"LICENCES/BSD-3-Clause-Clear.txt", "LICENCES/BSD-3-Clause.txt", "LICENCES/COPYING", "pack.toml",
          "spelling.aff", "spelling.dic"},
         R"(licence_texts = ["BSD-3-Clause.txt", "BSD-3-Clause-Clear.txt"])"},
        // "+" (0x2B) before "-" before ".", while the ids sort shorter first; two entries' ids merge.
        {"MIT",
         "MIT-0 OR MIT+",
         {"COPYING"},
         {"LICENCES/COPYING", "LICENCES/MIT+.txt", "LICENCES/MIT-0.txt", "LICENCES/MIT.txt", "pack.toml",
          "spelling.aff", "spelling.dic"},
         R"(licence_texts = ["MIT.txt", "MIT+.txt", "MIT-0.txt"])"},
        // Capitals before small letters.
        {"curl",
         "MIT",
         {"COPYING"},
         {"LICENCES/COPYING", "LICENCES/MIT.txt", "LICENCES/curl.txt", "pack.toml", "spelling.aff", "spelling.dic"},
         R"(licence_texts = ["MIT.txt", "curl.txt"])"},
        // Bytes from 0x80 up after every ASCII byte, a path before its continuations.
        {"MIT",
         "MIT",
         {"COPYING.fr", "COPYING-\xc3\xa9", "COPYING", "COPYING-z"},
         {"LICENCES/COPYING", "LICENCES/COPYING-z", "LICENCES/COPYING-\xc3\xa9", "LICENCES/COPYING.fr",
          "LICENCES/MIT.txt", "pack.toml", "spelling.aff", "spelling.dic"},
         R"(licence_texts = ["MIT.txt"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aff_licence + " / " + c.dic_licence);
        Locale nl;
        nl.entries = {fixture::changed(fixture::entry("nl", Kind::SpellingAff),
                                       [&](Entry& e) { e.licence = c.aff_licence; }),
                      fixture::changed(fixture::entry("nl", Kind::SpellingDic),
                                       [&](Entry& e) { e.licence = c.dic_licence; })};
        nl.contents = {{0, "aff\n"}, {1, "dic\n"}};
        for (const std::string& notice : c.notices) {
            nl.entries.push_back(fixture::changed(fixture::entry("nl", Kind::Licence, "sub/" + notice),
                                                  [](Entry& e) { e.licence = "Apache-2.0"; }));
            nl.contents.emplace_back(nl.entries.size() - 1, "notice " + notice + "\n");
        }
        for (const std::string id :
             {"Apache-2.0", "BSD-3-Clause", "BSD-3-Clause-Clear", "MIT", "MIT+", "MIT-0", "curl"}) {
            nl.licences[id] = "text of " + id + "\n";
        }

        const std::vector<Member> members = unpack(packed(nl));
        EXPECT_EQ(paths_of(members), c.paths);
        for (const Member& member : members) {
            if (member.path.ends_with(".txt") && !member.path.starts_with("LICENCES/COPYING")) {
                // "LICENCES/{id}.txt" holds the text of that id.
                const std::string id = member.path.substr(9, member.path.size() - 9 - 4);
                EXPECT_EQ(member.data, "text of " + id + "\n") << member.path;
            } else if (member.path.starts_with("LICENCES/")) {
                EXPECT_EQ(member.data, "notice " + member.path.substr(9) + "\n");
            }
        }
        EXPECT_EQ(line_starting(data_of(members, "pack.toml"), "licence_texts"), c.licence_texts);
    }
}

TEST(WritePack, LicenceRefLocaleHasNoStandardTextButKeepsItsNotice) {
    Locale en;
    en.entries = {
        fixture::changed(fixture::entry("en", Kind::SpellingAff), [](Entry& e) { e.licence = "LicenseRef-SCOWL"; }),
        fixture::changed(fixture::entry("en", Kind::SpellingDic),
                         [](Entry& e) { e.licence = "LicenseRef-SCOWL OR LicenseRef-BSD-Dresko"; }),
        fixture::changed(fixture::entry("en", Kind::Licence, "README_SCOWL.txt"),
                         [](Entry& e) { e.licence = "LicenseRef-SCOWL"; }),
    };
    en.contents = {{0, "aff\n"}, {1, "dic\n"}, {2, "SCOWL notice\n"}};
    // A text under a LicenseRef id in the tree is not used either.
    en.licences = {{"LicenseRef-SCOWL", "not this\n"}, {"MIT", mit_text}};

    auto pack = en.pack("en");
    ASSERT_TRUE(pack) << pack.error();
    const std::vector<Member> members = unpack(pack->bytes);
    EXPECT_EQ(paths_of(members),
              (std::vector<std::string>{"LICENCES/README_SCOWL.txt", "pack.toml", "spelling.aff", "spelling.dic"}));
    EXPECT_EQ(data_of(members, "LICENCES/README_SCOWL.txt"), "SCOWL notice\n");
    const std::string& toml = data_of(members, "pack.toml");
    EXPECT_EQ(line_starting(toml, "licence_texts"), "licence_texts = []");
    EXPECT_NE(toml.find("\n[[source]]\nfile = \"LICENCES/README_SCOWL.txt\"\n"), std::string::npos) << toml;
}

TEST(WritePack, RefusesMissingTextsAndTwinPaths) {
    struct Case {
        std::string name;
        std::vector<Entry> entries;  // all of locale "nl", each with a fetched file
        std::map<std::string, std::string> licences;
        std::string error;
    };
    const auto aff = [](std::string licence) {
        return fixture::changed(fixture::entry("nl", Kind::SpellingAff), [&](Entry& e) { e.licence = licence; });
    };
    const auto dic = [](std::string licence) {
        return fixture::changed(fixture::entry("nl", Kind::SpellingDic), [&](Entry& e) { e.licence = licence; });
    };
    const auto notice = [](std::string_view file) { return fixture::entry("nl", Kind::Licence, file); };
    const std::map<std::string, std::string> mit = {{"MIT", mit_text}};
    const Case cases[] = {
        // Missing: curl and MIT; in byte order "MIT" comes first.
        {"two missing texts", {aff("curl"), dic("MIT OR ISC")}, {{"ISC", "isc\n"}},
         "nl: no language-data/licences/MIT.txt"},
        {"missing text, no files besides", {aff("ISC")}, {}, "nl: no language-data/licences/ISC.txt"},
        {"notice named like the standard text", {aff("MIT"), dic("MIT"), notice("MIT.txt")}, mit,
         "nl: two files named LICENCES/MIT.txt"},
        {"two notices of one name", {aff("MIT"), notice("COPYING"), dic("MIT"), notice("hyph/COPYING")}, mit,
         "nl: two files named LICENCES/COPYING"},
        {"two affix files", {aff("MIT"), dic("MIT"), aff("MIT")}, mit, "nl: two files named spelling.aff"},
        {"zero byte in a notice's name", {aff("MIT"), notice("COPY\0ING"s)}, mit,
         "nl/LICENCES/COPY\0ING: path holds a zero byte"s},
    };
    for (const Case& c : cases) {
        Locale nl{c.entries, {}, c.licences};
        for (std::size_t i = 0; i < nl.entries.size(); ++i) nl.contents.emplace_back(i, "bytes\n");
        const auto pack = nl.pack();
        ASSERT_FALSE(pack) << c.name;
        EXPECT_EQ(pack.error(), c.error) << c.name;
    }
}

TEST(WritePack, ArchiveIsTheTarOfTheMembersInPathOrder) {
    // Notice paths of 100 bytes (the whole name field), 101 and 109 bytes (split after "LICENCES"),
    // and files of 0, 512 and 513 bytes (no data block, one without padding, two).
    const std::string name100 = "COPYING-" + std::string(83, 'a');
    const std::string name101 = "COPYING-" + std::string(84, 'b');
    const std::string name109 = "COPYING-" + std::string(92, 'c');
    Locale nl;
    nl.entries = {fixture::entry("nl", Kind::SpellingAff), fixture::entry("nl", Kind::SpellingDic),
                  fixture::entry("nl", Kind::Licence, name100), fixture::entry("nl", Kind::Licence, name101),
                  fixture::entry("nl", Kind::Licence, name109)};
    nl.contents = {{0, ""}, {1, word_list(512, 1)}, {2, "a\n"}, {3, word_list(513, 2)}, {4, word_list(1100, 3)}};
    nl.licences = {{"MIT", mit_text}};

    const std::string pack = packed(nl);
    const std::vector<Member> members = unpack(pack);
    ASSERT_EQ(paths_of(members),
              (std::vector<std::string>{"LICENCES/" + name100, "LICENCES/" + name101, "LICENCES/" + name109,
                                        "LICENCES/MIT.txt", "pack.toml", "spelling.aff", "spelling.dic"}));
    ASSERT_EQ(members[0].path.size(), 100u);
    ASSERT_EQ(members[1].path.size(), 101u);
    ASSERT_EQ(members[2].path.size(), 109u);
    const std::string paths[] = {"spelling.aff", "spelling.dic", "LICENCES/" + name100, "LICENCES/" + name101,
                                 "LICENCES/" + name109};
    for (std::size_t i = 0; i < nl.contents.size(); ++i) {
        EXPECT_TRUE(data_of(members, paths[i]) == nl.contents[i].second) << paths[i];
    }
    EXPECT_EQ(data_of(members, "LICENCES/MIT.txt"), mit_text);

    // Nothing besides: the archive is the tar writer's for these members in this order, to the byte.
    std::vector<lexora::tar::Member> archived;
    for (const Member& member : members) archived.push_back({member.path, member.data});
    const auto expected = lexora::tar::write_archive(archived);
    ASSERT_TRUE(expected);
    expect_same_bytes(zstd_decompress(pack), *expected);
}

TEST(WritePack, PackIsOneZstdFrameWithoutContentSizeOrChecksum) {
    // A dictionary large enough for many blocks and many output chunks.
    const std::string pack = packed(typical_nl(word_list(1'000'000, 7)));
    ASSERT_GE(pack.size(), 6u);
    EXPECT_EQ(pack.substr(0, 4), "\x28\xb5\x2f\xfd");
    const auto descriptor = static_cast<unsigned char>(pack[4]);
    EXPECT_EQ(descriptor >> 6, 0) << "content size flag";
    EXPECT_EQ(descriptor & 0x20, 0) << "single segment";  // with flag 0, no content size field at all
    EXPECT_EQ(descriptor & 0x08, 0) << "reserved bit";
    EXPECT_EQ(descriptor & 0x04, 0) << "checksum flag";
    EXPECT_EQ(descriptor & 0x03, 0) << "dictionary id flag";

    const TempDir dir("lexora-pack");
    const ShellResult listing = run_shell("zstd -lv " + quoted(dir.write("pack.tar.zst", pack)));
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_NE(listing.output.find("# Zstandard Frames: 1\n"), std::string::npos) << listing.output;
    EXPECT_NE(listing.output.find("Check: None"), std::string::npos) << listing.output;
    // Level 19's window for an input of unknown size.
    EXPECT_NE(listing.output.find("Window Size: 8.00 MiB"), std::string::npos) << listing.output;
    EXPECT_EQ(listing.output.find("Decompressed Size"), std::string::npos) << listing.output;
}

TEST(WritePack, PackEqualsWhatTheZstdCommandWritesFromStandardInput) {
    const std::pair<std::string, Locale> cases[] = {
        {"small", typical_nl()},
        {"1 MB dictionary", typical_nl(word_list(1'000'000, 11))},
    };
    for (const auto& [name, locale] : cases) {
        const ShellResult same = compare_with_zstd_command(packed(locale));
        EXPECT_EQ(same.status, 0) << name << ": " << same.output;
    }
}

TEST(WritePack, SameBytesOnEveryCallAndInAnotherProcess) {
    const Locale nl = typical_nl(word_list(400'000, 5));
    const std::string first = packed(nl);
    expect_same_bytes(packed(nl), first);

    // A child with another umask, time zone and working directory writes the pack to a file.
    const TempDir dir("lexora-pack");
    const std::string elsewhere = dir.make_dir("elsewhere");
    const std::string out = dir / "child.tar.zst";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::umask(077);
        ::setenv("TZ", "Pacific/Chatham", 1);
        ::tzset();
        if (::chdir(elsewhere.c_str()) != 0) ::_exit(2);
        const auto pack = nl.pack();
        if (!pack) ::_exit(3);
        std::FILE* file = std::fopen(out.c_str(), "wb");
        if (file == nullptr) ::_exit(4);
        const bool written = std::fwrite(pack->bytes.data(), 1, pack->bytes.size(), file) == pack->bytes.size();
        ::_exit(std::fclose(file) == 0 && written ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    expect_same_bytes(TempDir::read(out), first);
}

// The manifest rows of the real upstream files, and their bytes.
struct Upstream {
    std::vector<Entry> entries;
    std::vector<std::string> bytes;  // one per entry
};

std::optional<Upstream> read_upstream(const std::filesystem::path& dir) {
    std::ifstream facts(dir / "facts.tsv", std::ios::binary);
    if (!facts) return std::nullopt;
    const std::map<std::string, Kind> kinds = {{"spelling-aff", Kind::SpellingAff},
                                               {"spelling-dic", Kind::SpellingDic},
                                               {"hyphenation", Kind::Hyphenation},
                                               {"licence", Kind::Licence}};
    const std::map<std::string, Class> classes = {
        {"Embeddable", Class::Embeddable}, {"Download-only", Class::DownloadOnly}, {"Excluded", Class::Excluded}};
    Upstream upstream;
    std::string line;
    std::getline(facts, line);  // the header row
    while (std::getline(facts, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (cells.size() < 9) throw std::runtime_error("facts.tsv: short row: " + line);
        Entry e;
        e.locale = cells[0];
        e.kind = kinds.at(cells[1]);
        e.url = cells[2];
        e.commit = cells[3];
        e.sha256 = cells[4];
        e.size = std::stoull(cells[5]);
        e.licence = cells[6];
        e.class_ = classes.at(cells[7]);
        if (!cells[8].empty()) e.name = cells[8];
        upstream.bytes.push_back(TempDir::read(dir / "files" / e.sha256));
        upstream.entries.push_back(std::move(e));
    }
    return upstream;
}

TEST(WritePack, LargestRealLocaleReadsBackWithZstdAndGnuTar) {
    const std::filesystem::path shared = std::filesystem::path(LEXORA_SHARED_DIR) / "upstream";
    if (!std::filesystem::exists(shared / "facts.tsv")) {
        GTEST_SKIP() << "no real upstream files at " << shared.string();
    }
    const std::optional<Upstream> upstream = read_upstream(shared);
    ASSERT_TRUE(upstream);
    Locale sq;
    sq.entries = upstream->entries;  // every locale, as the manifest has them
    for (std::size_t i = 0; i < sq.entries.size(); ++i) {
        if (sq.entries[i].locale == "sq") sq.contents.emplace_back(i, upstream->bytes[i]);
    }
    ASSERT_EQ(sq.contents.size(), 5u);
    for (const std::string id : {"GPL-2.0-or-later", "GPL-3.0-or-later", "LGPL-2.1-or-later", "LGPL-3.0-only",
                                 "LGPL-3.0-or-later", "MIT", "MPL-1.1", "MPL-2.0"}) {
        sq.licences[id] = "text of " + id + "\n";
    }

    auto pack = sq.pack("sq");
    ASSERT_TRUE(pack) << pack.error();
    const std::vector<Member> members = unpack(pack->bytes);
    ASSERT_EQ(paths_of(members),
              (std::vector<std::string>{"LICENCES/GPL-2.0-or-later.txt", "LICENCES/MPL-2.0.txt", "LICENCES/README.txt",
                                        "LICENCES/README_hyph_sq_AL.txt", "hyphenation.pat", "pack.toml",
                                        "spelling.aff", "spelling.dic"}));
    // Manifest order: aff, dic, hyphenation, README.txt, README_hyph_sq_AL.txt.
    const std::string names[] = {"spelling.aff", "spelling.dic", "hyphenation.pat", "LICENCES/README.txt",
                                 "LICENCES/README_hyph_sq_AL.txt"};
    const std::string& toml = data_of(members, "pack.toml");
    std::size_t previous = 0;
    for (std::size_t i = 0; i < sq.contents.size(); ++i) {
        EXPECT_TRUE(data_of(members, names[i]) == sq.contents[i].second) << names[i];
        const std::size_t at = toml.find("[[source]]\nfile = \"" + names[i] + "\"\n");
        EXPECT_NE(at, std::string::npos) << names[i];
        EXPECT_GT(at, previous) << names[i];
        previous = at;
    }
    EXPECT_EQ(data_of(members, "LICENCES/MPL-2.0.txt"), "text of MPL-2.0\n");
    EXPECT_EQ(line_starting(toml, "name = "), "name = \"Albanian\"");
    EXPECT_EQ(line_starting(toml, "licence = "), "licence = \"GPL-2.0-or-later AND MPL-2.0\"");
    EXPECT_EQ(line_starting(toml, "class = "), "class = \"Download-only\"");
    EXPECT_EQ(line_starting(toml, "licence_texts"), R"(licence_texts = ["GPL-2.0-or-later.txt", "MPL-2.0.txt"])");

    const ShellResult same = compare_with_zstd_command(pack->bytes);
    EXPECT_EQ(same.status, 0) << same.output;
}

}  // namespace
