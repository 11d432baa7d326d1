// The download cache against the loopback servers: what each state of the cache gives with each way
// a download can end, and what lies on disk afterwards.
#include "fetch/fetch_entry.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/read_limited.hpp"
#include "fetch/sha256_hex.hpp"
#include "tests/temp_dir.hpp"
#include "tests/server_test.hpp"

namespace lexora {
namespace {

namespace fs = std::filesystem;
using tests::pattern_bytes;
using tests::TempDir;
using tests::TestServers;

// An entry pinning exactly these bytes at this URL.
Entry pinning(const std::string& url, std::string_view bytes) {
    Entry entry;
    entry.locale = "nl";
    entry.kind = Kind::SpellingDic;
    entry.url = url;
    entry.commit = "0123456789abcdef0123456789abcdef01234567";
    entry.sha256 = sha256_hex(bytes);
    entry.size = bytes.size();
    entry.licence = "MIT";
    return entry;
}

std::string describe_bytes(std::string_view bytes) {
    return "file of " + std::to_string(bytes.size()) + " bytes, sha256 " + sha256_hex(bytes);
}

// What lies at a path, short enough to print: absent, a directory (with its names) or a file.
std::string describe(const fs::path& path) {
    const auto status = fs::symlink_status(path);
    if (!fs::exists(status)) return "absent";
    if (fs::is_directory(status)) {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(path)) names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string text = "directory [";
        for (const auto& name : names) text += (text.back() == '[' ? "" : ", ") + name;
        return text + "]";
    }
    // A file over the size bound is told by its size and its first mebibyte.
    const std::uintmax_t size = fs::file_size(path);
    std::string bytes(std::min<std::uintmax_t>(size, 1 << 20), '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) return "unreadable file";
    return size == bytes.size() ? describe_bytes(bytes)
                                : "file of " + std::to_string(size) + " bytes starting with " + describe_bytes(bytes);
}

// Everything below a directory, by relative path.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> found;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        found[fs::relative(item.path(), root).string()] = describe(item.path());
    }
    return found;
}

std::string replace_all(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [from, to] : values) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

class FetchEntry : public tests::ServerTest {
protected:
    // The targets the origin was asked for, in order.
    std::vector<std::string> requested() const {
        std::vector<std::string> targets;
        for (const auto& request : servers().origin_log()) targets.push_back(request["target"].get<std::string>());
        return targets;
    }

    TempDir tmp_{"lexora-fetch"};
};

TEST_F(FetchEntry, EachCacheStateWithEachOutcome) {
    // What lies at the cache path beforehand, relative to the bytes the entry pins.
    enum class State {
        NoDir,         // not even the cache directory
        EmptyDir,      // the cache directory, nothing in it
        Match,         // the pinned bytes
        OneByteMore,   // the pinned bytes and one more
        OneByteOff,    // the pinned size, one byte different
        Directory,     // an empty directory of that name
        Oversized,     // the pinned bytes at the start of a file one byte over the size bound
    };
    // The entry and how its download ends.
    enum class Outcome {
        Offline,     // downloading not allowed
        Served,      // the server sends the pinned bytes
        NotFound,    // the server answers 404
        ShortBody,   // the server sends one byte less than the entry says
        OtherBytes,  // the server sends as many bytes as the entry says, but other ones
    };
    enum class Disk { Unchanged, Absent, Pinned };
    const char* const pinned = nullptr;  // the call returns the pinned bytes
    const char* const offline = "{url}: not in {dir} (run `lexora-bundlix fetch`)";
    const char* const not_found = "{url}: http status: 404";
    const char* const short_body = "{url}: 1000 bytes, manifest says 1001";
    const char* const other_bytes = "{url}: sha256 {served}, manifest says {sha}";
    const char* const path_is_dir = "{path}: Is a directory (os error 21)";
    struct Row {
        State state;
        Outcome outcome;
        const char* result;
        Disk cache;  // at the cache path afterwards
        Disk part;   // at "<cache path>.part" afterwards
        bool dir;    // whether the cache directory exists afterwards
        int requests;
    };
    using enum State;
    using enum Outcome;
    using enum Disk;
    const Row rows[] = {
        {NoDir, Offline, offline, Absent, Absent, false, 0},
        {NoDir, Served, pinned, Pinned, Absent, true, 1},
        {NoDir, NotFound, not_found, Absent, Absent, false, 1},
        {NoDir, ShortBody, short_body, Absent, Absent, false, 1},
        {NoDir, OtherBytes, other_bytes, Absent, Absent, false, 1},

        {EmptyDir, Offline, offline, Absent, Absent, true, 0},
        {EmptyDir, Served, pinned, Pinned, Absent, true, 1},
        {EmptyDir, NotFound, not_found, Absent, Absent, true, 1},
        {EmptyDir, ShortBody, short_body, Absent, Absent, true, 1},
        {EmptyDir, OtherBytes, other_bytes, Absent, Absent, true, 1},

        // A hit asks nothing of the server, whether or not downloading is allowed.
        {Match, Offline, pinned, Unchanged, Absent, true, 0},
        {Match, Served, pinned, Unchanged, Absent, true, 0},
        {Match, NotFound, pinned, Unchanged, Absent, true, 0},
        {Match, ShortBody, pinned, Unchanged, Absent, true, 0},
        {Match, OtherBytes, pinned, Unchanged, Absent, true, 0},

        {OneByteMore, Offline, offline, Unchanged, Absent, true, 0},
        {OneByteMore, Served, pinned, Pinned, Absent, true, 1},
        {OneByteMore, NotFound, not_found, Unchanged, Absent, true, 1},
        {OneByteMore, ShortBody, short_body, Unchanged, Absent, true, 1},
        {OneByteMore, OtherBytes, other_bytes, Unchanged, Absent, true, 1},

        {OneByteOff, Offline, offline, Unchanged, Absent, true, 0},
        {OneByteOff, Served, pinned, Pinned, Absent, true, 1},
        {OneByteOff, NotFound, not_found, Unchanged, Absent, true, 1},
        {OneByteOff, ShortBody, short_body, Unchanged, Absent, true, 1},
        {OneByteOff, OtherBytes, other_bytes, Unchanged, Absent, true, 1},

        // The verified body cannot be renamed over a directory: it stays in the .part file.
        {Directory, Offline, offline, Unchanged, Absent, true, 0},
        {Directory, Served, path_is_dir, Unchanged, Pinned, true, 1},
        {Directory, NotFound, not_found, Unchanged, Absent, true, 1},
        {Directory, ShortBody, short_body, Unchanged, Absent, true, 1},
        {Directory, OtherBytes, other_bytes, Unchanged, Absent, true, 1},

        {Oversized, Offline, offline, Unchanged, Absent, true, 0},
        {Oversized, Served, pinned, Pinned, Absent, true, 1},
        {Oversized, NotFound, not_found, Unchanged, Absent, true, 1},
        {Oversized, ShortBody, short_body, Unchanged, Absent, true, 1},
        {Oversized, OtherBytes, other_bytes, Unchanged, Absent, true, 1},
    };

    const std::string served = pattern_bytes(1000);
    std::string other = served;
    other[999] = static_cast<char>(other[999] ^ 0x01);
    int row_number = 0;
    // Each row through fetch_entry, then (downloading allowed) through ensure_cached, which must end
    // alike without keeping the bytes.
    for (const bool whole : {true, false}) {
        for (const Row& row : rows) {
            if (!whole && row.outcome == Offline) continue;
            SCOPED_TRACE((whole ? "fetch_entry, row " : "ensure_cached, row ") + std::to_string(row_number % 35));
            const std::string dir = tmp_.make_dir("row" + std::to_string(row_number++)) + "/store/cache";

            std::string url_path = "/bytes/1000";
            std::string pinned_bytes = served;
            if (row.outcome == NotFound) url_path = "/status/404";
            if (row.outcome == ShortBody) pinned_bytes = pattern_bytes(1001);
            if (row.outcome == OtherBytes) pinned_bytes = other;
            const Entry entry = pinning(servers().http(url_path), pinned_bytes);
            const std::string path = dir + "/" + entry.sha256;
            const std::string part = path + ".part";

            if (row.state != NoDir) fs::create_directories(dir);
            if (row.state == Match) tmp_.write(path, pinned_bytes);
            if (row.state == OneByteMore) tmp_.write(path, pinned_bytes + "x");
            if (row.state == OneByteOff) tmp_.write(path, "\xff" + pinned_bytes.substr(1));
            if (row.state == Directory) fs::create_directory(path);
            if (row.state == Oversized) {
                tmp_.write(path, pinned_bytes);
                fs::resize_file(path, size_bound + 1);  // sparse: cheap to make
            }
            const std::string before = describe(path);
            const std::size_t requests_before = requested().size();

            std::expected<std::string, std::string> got;
            if (whole) {
                got = fetch_entry(entry, dir, row.outcome != Offline);
            } else if (auto ensured = ensure_cached(entry, dir); ensured) {
                got = pinned_bytes;
            } else {
                got = std::unexpected(ensured.error());
            }

            if (row.result == pinned) {
                EXPECT_TRUE(got.has_value() && *got == pinned_bytes)
                    << (got ? describe_bytes(*got) : "error: " + got.error());
            } else {
                const std::string message = replace_all(
                    row.result,
                    {{"{url}", entry.url}, {"{dir}", dir}, {"{path}", path}, {"{served}", sha256_hex(served)},
                     {"{sha}", entry.sha256}});
                EXPECT_EQ(got, std::unexpected(message));
            }
            const auto expected_at = [&](Disk disk, const std::string& unchanged) {
                return disk == Unchanged ? unchanged : disk == Absent ? "absent" : describe_bytes(pinned_bytes);
            };
            EXPECT_EQ(describe(path), expected_at(row.cache, before));
            EXPECT_EQ(describe(part), expected_at(row.part, "absent"));
            EXPECT_EQ(fs::is_directory(dir), row.dir);
            if (row.state == NoDir) {
                EXPECT_EQ(fs::exists(fs::path(dir).parent_path()), row.dir) << "the cache's parent";
            }
            if (fs::is_directory(dir)) {
                for (const auto& item : fs::directory_iterator(dir)) {
                    const std::string name = item.path().filename().string();
                    EXPECT_TRUE(name == entry.sha256 || name == entry.sha256 + ".part") << "stray file " << name;
                }
            }
            const auto targets = requested();
            EXPECT_EQ(targets.size() - requests_before, static_cast<std::size_t>(row.requests));
            if (row.requests == 1 && targets.size() == requests_before + 1) {
                EXPECT_EQ(targets.back(), url_path);
            }
        }
    }
}

TEST_F(FetchEntry, CacheDirectoryThatCannotBeMadeFailsWithItsPath) {
    const std::string body = pattern_bytes(1000);
    const Entry entry = pinning(servers().http("/bytes/1000"), body);
    tmp_.write("blocker", "not a directory\n");
    const struct {
        std::string dir;
        std::string message;
    } cases[] = {
        {tmp_ / "blocker", tmp_ / "blocker" + ": File exists (os error 17)"},
        {tmp_ / "blocker/cache", tmp_ / "blocker/cache" + ": Not a directory (os error 20)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fetch_entry(entry, c.dir, true), std::unexpected(c.message));
        EXPECT_EQ(tree(tmp_.path()), (std::map<std::string, std::string>{{"blocker", describe_bytes("not a directory\n")}}));
    }
    EXPECT_EQ(requested().size(), 2u) << "the directory is made only for a verified body";
}

TEST_F(FetchEntry, PartFileThatCannotBeWrittenFailsWithItsPath) {
    const std::string body = pattern_bytes(1000);
    const Entry entry = pinning(servers().http("/bytes/1000"), body);
    const std::string dir = tmp_.make_dir("cache");
    const std::string part = dir + "/" + entry.sha256 + ".part";
    fs::create_directory(part);

    EXPECT_EQ(fetch_entry(entry, dir, true), std::unexpected(part + ": Is a directory (os error 21)"));
    EXPECT_EQ(tree(dir), (std::map<std::string, std::string>{{entry.sha256 + ".part", "directory []"}}));
}

TEST_F(FetchEntry, FailedRenameLeavesTheVerifiedBodyInThePartFile) {
    const std::string body = pattern_bytes(1000);
    const Entry entry = pinning(servers().http("/bytes/1000"), body);
    const std::string dir = tmp_.make_dir("cache");
    const std::string path = dir + "/" + entry.sha256;
    const std::string part = path + ".part";
    tmp_.write("cache/" + entry.sha256 + "/keep", "kept\n");
    const std::string renaming_fails = path + ": Is a directory (os error 21)";

    EXPECT_EQ(fetch_entry(entry, dir, true), std::unexpected(renaming_fails));
    EXPECT_EQ(describe(part), describe_bytes(body));
    EXPECT_EQ(describe(path), "directory [keep]");
    EXPECT_EQ(TempDir::read(path + "/keep"), "kept\n");

    // The .part file is never a hit, and a later download writes it afresh from its first byte.
    EXPECT_EQ(fetch_entry(entry, dir, false), std::unexpected(entry.url + ": not in " + dir +
                                                              " (run `lexora-bundlix fetch`)"));
    tmp_.write(part, std::string(3000, 'j'));
    EXPECT_EQ(fetch_entry(entry, dir, true), std::unexpected(renaming_fails));
    EXPECT_EQ(describe(part), describe_bytes(body));
    EXPECT_EQ(requested().size(), 2u);
}

TEST_F(FetchEntry, WhatStandsAtThePartNameIsReplacedNeverWrittenThrough) {
    // Anyone who may add names to a shared cache could plant these; none may lead the download out
    // of the cache, swallow it, or hold it up.
    const std::string body = pattern_bytes(1000);
    const Entry entry = pinning(servers().http("/bytes/1000"), body);
    const struct {
        const char* what;
        std::function<void(const std::string& part, const std::string& outside)> plant;
    } cases[] = {
        {"a link to an outside file", [](const auto& part, const auto& outside) { fs::create_symlink(outside, part); }},
        {"a dangling link", [](const auto& part, const auto& outside) {
             fs::remove(outside);
             fs::create_symlink(outside, part);
         }},
        {"a hard link to an outside file", [](const auto& part, const auto& outside) { fs::create_hard_link(outside, part); }},
        {"a link to /dev/null", [](const auto& part, const auto&) { fs::create_symlink("/dev/null", part); }},
        {"a named pipe", [](const auto& part, const auto&) { ASSERT_EQ(::mkfifo(part.c_str(), 0666), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir("lexora-fetch");
        const std::string cache = dir.make_dir("cache");
        const std::string outside = dir.write("outside", "outside bytes\n");
        const std::string path = cache + "/" + entry.sha256;
        c.plant(path + ".part", outside);

        EXPECT_EQ(fetch_entry(entry, cache, true), body);
        EXPECT_EQ(tree(cache), (std::map<std::string, std::string>{{entry.sha256, describe_bytes(body)}}));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(fs::hard_link_count(path), 1u);
        if (std::string_view(c.what) == "a dangling link") {
            EXPECT_FALSE(fs::exists(outside)) << "made at the link's target";
        } else {
            EXPECT_EQ(TempDir::read(outside), "outside bytes\n");
        }
        // Stored for real: the next call is a hit without downloading.
        EXPECT_EQ(fetch_entry(entry, cache, false), body);
    }
}

TEST_F(FetchEntry, StalePartFileIsTruncatedBeforeItBecomesTheCacheFile) {
    const std::string body = pattern_bytes(1000);
    const Entry entry = pinning(servers().http("/bytes/1000"), body);
    const std::string dir = tmp_.make_dir("cache");
    tmp_.write("cache/" + entry.sha256 + ".part", std::string(3000, 'j'));

    EXPECT_EQ(fetch_entry(entry, dir, true), body);
    EXPECT_EQ(tree(dir), (std::map<std::string, std::string>{{entry.sha256, describe_bytes(body)}}));
}

TEST_F(FetchEntry, DigestTextsThatAreNotLowerCaseHexNameNoFile) {
    const std::string body = pattern_bytes(1000);
    const std::string digest = sha256_hex(body);
    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string outside = tmp_ / "outside";
    const std::string texts[] = {"../outside", "../../outside", outside, upper, " " + digest, digest + " "};

    // Files holding the right bytes wherever such a text could lead: beside and above the cache,
    // at the absolute path, below the cache as plain concatenation would make it, at the texts'
    // own names, and at the digest's own name, which a tolerant reading of the text would reach.
    const std::string dir = tmp_.make_dir("store/cache");
    std::vector<std::string> baits;
    for (const std::string& name : {std::string("outside"), std::string("store/outside"), "store/cache/" + outside,
                                    "store/cache/" + upper, "store/cache/ " + digest, "store/cache/" + digest + " ",
                                    "store/cache/" + digest}) {
        baits.push_back(tmp_.write(name, body));
    }
    const std::string missing_dir = tmp_ / "missing/cache";
    const auto before = tree(tmp_.path());

    // Reading a file moves its access time on from a long-past one (unless the file system keeps
    // no access times, as a control file shows).
    const auto set_old_access_time = [](const std::string& path) {
        const timespec times[2] = {{1, 0}, {0, UTIME_OMIT}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    };
    const auto was_read = [](const std::string& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && status.st_atim.tv_sec != 1;
    };
    const std::string control = tmp_.write("control", "x");
    set_old_access_time(control);
    (void)TempDir::read(control);
    const bool access_times_kept = was_read(control);
    for (const std::string& bait : baits) set_old_access_time(bait);

    for (const std::string& text : texts) {
        for (const std::string& cache_dir : {dir, missing_dir}) {
            SCOPED_TRACE("sha256 \"" + text + "\" in " + cache_dir);
            Entry entry = pinning(servers().http("/bytes/1000"), body);
            entry.sha256 = text;
            EXPECT_EQ(fetch_entry(entry, cache_dir, false),
                      std::unexpected(entry.url + ": not in " + cache_dir + " (run `lexora-bundlix fetch`)"));
            EXPECT_EQ(fetch_entry(entry, cache_dir, true),
                      std::unexpected(entry.url + ": sha256 " + digest + ", manifest says " + text));
        }
    }
    if (access_times_kept) {
        for (const std::string& bait : baits) EXPECT_FALSE(was_read(bait)) << bait;
    }
    std::filesystem::remove(control);
    EXPECT_EQ(tree(tmp_.path()), before) << "nothing is written anywhere";
    EXPECT_EQ(requested().size(), std::size(texts) * 2);
}

TEST_F(FetchEntry, DownloadsWithinTheGivenLimits) {
    using namespace std::chrono_literals;
    const std::string body = pattern_bytes(1000);
    const Entry entry = pinning(servers().http("/bytes/1000"), body);
    const std::string dir = tmp_ / "cache";
    EXPECT_EQ(fetch_entry(entry, dir, true, HttpLimits{300s, 999}),
              std::unexpected(entry.url + ": the response body is larger than request limit: 999"));
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_EQ(fetch_entry(entry, dir, true, HttpLimits{300s, 1000}), body);
}

TEST_F(FetchEntry, SecondEntryWithTheSameFileIsACacheHit) {
    const std::string body = pattern_bytes(1000);
    const std::string dir = tmp_ / "cache";
    Entry first = pinning(servers().http("/bytes/1000"), body);
    Entry second = pinning(servers().http("/bytes/1000?again"), body);
    second.locale = "nl-be";

    EXPECT_EQ(fetch_entry(first, dir, true), body);
    EXPECT_EQ(fetch_entry(second, dir, true), body);
    EXPECT_EQ(requested(), std::vector<std::string>{"/bytes/1000"});
    EXPECT_EQ(tree(dir), (std::map<std::string, std::string>{{first.sha256, describe_bytes(body)}}));
}

}  // namespace
}  // namespace lexora
