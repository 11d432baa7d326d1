// The fetch command against the loopback servers: its lines, its error block, and the cache it
// fills.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fetch/sha256_hex.hpp"
#include "tests/e2e_support.hpp"
#include "tests/server_test.hpp"
#include "tests/temp_dir.hpp"

namespace {

using namespace lexora;
using tests::pattern_bytes;
using tests::TempDir;
using tests::TestServers;

// One [[file]] table pinning these bytes at this URL.
std::string file_table(const std::string& locale, const std::string& kind, const std::string& url,
                       const std::string& bytes) {
    // Locale, kind and URL vary while commit, licence and class are fixed. The digest and size
    // come from the expected bytes, so a download with different bytes fails the sha256
    // comparison.
    return "[[file]]\nlocale = \"" + locale + "\"\nkind = \"" + kind + "\"\nurl = \"" + url +
           "\"\ncommit = \"0123456789abcdef0123456789abcdef01234567\"\nsha256 = \"" + sha256_hex(bytes) +
           "\"\nsize = " + std::to_string(bytes.size()) + "\nlicence = \"MIT\"\nclass = \"Embeddable\"\n\n";
}

// The names in a directory with the size of each file.
std::map<std::string, std::uintmax_t> sizes_in(const std::filesystem::path& dir) {
    std::map<std::string, std::uintmax_t> found;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        // Non-regular entries are recorded with size 0, so a stray directory still shows up in
        // comparisons.
        found[item.path().filename().string()] = item.is_regular_file() ? item.file_size() : 0;
    }
    return found;
}

// Fixture that runs the tool against the loopback test servers; options_ carries run settings and
// tmp_ holds each test's cache directories.
class FetchCommand : public tests::ServerTest {
protected:
    // Prepends the command word so that tests pass only options.
    e2e::RunResult fetch(std::vector<std::string> args) const {
        args.insert(args.begin(), "fetch");
        return e2e::run(args, options_);
    }
    // Request targets the origin server received, in arrival order, accumulated over the whole
    // test.
    std::vector<std::string> requested() const {
        std::vector<std::string> targets;
        for (const auto& request : servers().origin_log()) targets.push_back(request["target"].get<std::string>());
        return targets;
    }

    e2e::RunOptions options_;
    TempDir tmp_{"lexora-fetch-e2e"};
};

TEST_F(FetchCommand, PrintsTheFetchedEntriesAndOneBlockOfFailuresThenHitsTheCache) {
    e2e::Workspace ws;
    // Same length as the 300-byte pattern but with its first byte changed, so /bytes/300 downloads
    // fine yet fails the digest comparison.
    std::string one_byte_off = pattern_bytes(300);
    one_byte_off[0] = 'x';
    const std::string not_found = servers().http("/status/404");
    const std::string other_bytes = servers().http("/bytes/300");
    // Of the six entries, four succeed (plain HTTP, HTTPS, and one served through /gzip/ that is
    // stored as its 500 plain bytes), one gets 404, and one has a digest mismatch.
    ws.write("manifest.toml", file_table("nl", "spelling-aff", servers().http("/bytes/100"), pattern_bytes(100)) +
                                  file_table("nl", "spelling-dic", not_found, pattern_bytes(200)) +
                                  file_table("nl", "hyphenation", other_bytes, one_byte_off) +
                                  file_table("nl", "licence", servers().https("/bytes/400"), pattern_bytes(400)) +
                                  file_table("de", "spelling-dic", servers().http("/gzip/500"), pattern_bytes(500)) +
                                  file_table("de", "hyphenation", servers().http("/bytes/600"), pattern_bytes(600)));
    const std::string cache = tmp_ / "cache";
    // Only successes print, in manifest order; failures form one stderr block, also in manifest
    // order.
    const std::string out = "ok nl SpellingAff 100\nok nl Licence 400\nok de SpellingDic 500\nok de Hyphenation 600\n";
    const std::string err = "lexora-bundlix: " + not_found + ": http status: 404\n" + other_bytes + ": sha256 " +
                            sha256_hex(pattern_bytes(300)) + ", manifest says " + sha256_hex(one_byte_off) + "\n";
    // Cache files are named by sha256 and hold exactly the pinned bytes; failed entries leave no
    // file.
    const std::map<std::string, std::uintmax_t> stored = {{sha256_hex(pattern_bytes(100)), 100},
                                                          {sha256_hex(pattern_bytes(400)), 400},
                                                          {sha256_hex(pattern_bytes(500)), 500},
                                                          {sha256_hex(pattern_bytes(600)), 600}};

    // --no-download means nothing to fetch: it still downloads.
    auto r = fetch({"--no-download", "--cache", cache});
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(sizes_in(cache), stored);
    EXPECT_EQ(requested(),
              (std::vector<std::string>{"/bytes/100", "/status/404", "/bytes/300", "/bytes/400", "/gzip/500",
                                        "/bytes/600"}));

    // Again: the stored files are hits, only the failed entries are asked for once more.
    r = fetch({"--cache", cache});
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(sizes_in(cache), stored);
    // Six requests from the first run plus two retries; the four cached entries are not requested
    // again.
    EXPECT_EQ(requested().size(), 8u);
    const auto targets = requested();
    EXPECT_EQ(std::vector<std::string>(targets.begin() + 6, targets.end()),
              (std::vector<std::string>{"/status/404", "/bytes/300"}));
}

TEST_F(FetchCommand, WithEverythingCachedASecondRunAsksNothing) {
    e2e::Workspace ws;
    ws.write("manifest.toml", file_table("nl", "spelling-aff", servers().http("/bytes/100"), pattern_bytes(100)) +
                                  file_table("nl", "spelling-dic", servers().http("/bytes/200"), pattern_bytes(200)));
    const std::string cache = tmp_ / "cache";
    // Both runs print the same lines; the request log afterwards shows that only the first
    // contacted the server.
    for (int run = 0; run < 2; ++run) {
        const auto r = fetch({"--cache", cache});
        EXPECT_EQ(r.out, "ok nl SpellingAff 100\nok nl SpellingDic 200\n") << "run " << run;
        EXPECT_EQ(r.err, "") << "run " << run;
        EXPECT_EQ(r.status, 0) << "run " << run;
    }
    EXPECT_EQ(requested(), (std::vector<std::string>{"/bytes/100", "/bytes/200"}));
}

TEST_F(FetchCommand, RunsSharingOneCacheAllSucceedAndItsFilesAreOnlyEverWhole) {
    // Several runs fill one empty cache at once. The server answers each file's requests together,
    // so every run downloads every file and stores it at the same moment as the others; meanwhile a
    // reader checks that a cache file, whenever it is there, holds exactly its bytes.
    constexpr int runs = 4;
    // 3 << 20 is 3145728 bytes, (2 << 20) + 1 is 2097153, and (1 << 20) + 7 is 1048583.
    const std::vector<std::size_t> sizes = {3 << 20, (2 << 20) + 1, (1 << 20) + 7};
    e2e::Workspace ws;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string manifest;
        std::string out;
        std::map<std::string, std::string> expected;  // cache file name -> bytes
        for (const std::size_t size : sizes) {
            // The round query makes each round's URLs differ from the previous rounds'.
            const std::string url = servers().http("/together/" + std::to_string(runs) + "/" + std::to_string(size) +
                                                   "?round=" + std::to_string(round));
            manifest += file_table("nl", "spelling-dic", url, pattern_bytes(size));
            out += "ok nl SpellingDic " + std::to_string(size) + "\n";
            expected[sha256_hex(pattern_bytes(size))] = pattern_bytes(size);
        }
        ws.write("manifest.toml", manifest);
        // Each round starts with its own empty cache directory.
        const std::string cache = tmp_ / ("cache" + std::to_string(round));

        std::atomic<bool> done = false;
        int reads = 0;
        std::vector<std::string> wrong;
        // The reader skips files not yet present, counts every read, and records by size any file
        // whose content differs from the expected bytes.
        std::thread reader([&] {
            while (!done) {
                for (const auto& [name, bytes] : expected) {
                    std::ifstream in(cache + "/" + name, std::ios::binary);
                    if (!in) continue;
                    const std::string read(std::istreambuf_iterator<char>(in), {});
                    ++reads;
                    if (read != bytes) wrong.push_back(name + " held " + std::to_string(read.size()) + " bytes");
                }
            }
        });
        std::vector<e2e::RunResult> results(runs);
        std::vector<std::thread> started;
        for (int i = 0; i < runs; ++i) {
            // Each run writes only its own slot of results, so the threads share no result object.
            started.emplace_back([&, i] { results[static_cast<std::size_t>(i)] = e2e::run({"fetch", "--cache", cache}); });
        }
        for (std::thread& run : started) run.join();
        // done is set only after every run has finished, so the reader polls through the whole
        // window.
        done = true;
        reader.join();

        for (const e2e::RunResult& r : results) {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out, out);
            EXPECT_EQ(r.status, 0);
        }
        EXPECT_EQ(wrong, std::vector<std::string>{}) << "in " << reads << " reads";
        std::map<std::string, std::string> stored;
        for (const auto& item : std::filesystem::directory_iterator(cache)) {
            stored[item.path().filename().string()] = TempDir::read(item.path());
        }
        // Comparing the whole directory also catches any extra file, such as a leftover partial
        // download.
        EXPECT_TRUE(stored == expected) << "the cache holds exactly the files, whole, and no .part file";
    }
    // Four runs times three files times three rounds gives 36 requests, none answered from a
    // cache.
    EXPECT_EQ(requested().size(), sizes.size() * runs * 3) << "every run downloaded every file";
}

TEST(FetchCommandWithoutServers, EmptyManifestPrintsNothingAndMakesNoCache) {
    e2e::Workspace ws;
    const TempDir tmp("lexora-fetch-e2e");
    const std::string cache = tmp / "cache";
    const auto r = e2e::run({"fetch", "--cache", cache});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    // Without entries, fetch never creates the cache directory.
    EXPECT_FALSE(std::filesystem::exists(cache));
}

}  // namespace
