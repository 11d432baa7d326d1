// The workspace's own language-data tree through the real tool, with the download cache filled
// from the shared upstream files: fetch asks nothing of the network, and build makes a release
// whose every file a second run rewrites byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e_support.hpp"
#include "tests/temp_dir.hpp"

namespace lexora {
namespace {

namespace fs = std::filesystem;
using tests::TempDir;

// LEXORA_SHARED_DIR is a compile-time path, so the upstream files are found wherever the test runs
// from.
const fs::path upstream_files = fs::path(LEXORA_SHARED_DIR) / "upstream" / "files";

class RealTree : public testing::Test {
protected:
    // When the shared files are absent the tests are skipped, not failed. Otherwise each file is
    // copied into a fresh cache directory, so the tool finds every download there.
    void SetUp() override {
        if (!fs::is_directory(upstream_files)) GTEST_SKIP() << upstream_files.string() << " is absent";
        cache_ = dir_.make_dir("cache");
        for (const auto& file : fs::directory_iterator(upstream_files)) {
            fs::copy_file(file.path(), fs::path(cache_) / file.path().filename());
        }
    }

    // LEXORA_TOOL names the built executable, so the real program runs as a separate process.
    e2e::RunResult run(const std::vector<std::string>& args) const {
        e2e::RunOptions options;
        options.executable = LEXORA_TOOL;
        // Any request would go to a proxy that refuses it.
        for (const char* name : {"ALL_PROXY", "all_proxy", "HTTPS_PROXY", "https_proxy", "HTTP_PROXY", "http_proxy"}) {
            options.env.emplace_back(name, "http://127.0.0.1:1");
        }
        // An empty NO_PROXY leaves no host that skips the proxy.
        options.env.emplace_back("NO_PROXY", "");
        return e2e::run(args, options);
    }

    // This reads one directory level into a map from file name to content. Map ordering makes two
    // runs compare equal whatever order the directory listing comes back in.
    static std::map<std::string, std::string> files_in(const std::string& dir) {
        std::map<std::string, std::string> files;
        for (const auto& file : fs::directory_iterator(dir)) {
            files[file.path().filename().string()] = TempDir::read(file.path());
        }
        return files;
    }

    TempDir dir_{"real-tree"};
    std::string cache_;
};

TEST_F(RealTree, FetchFindsEveryFileInTheCache) {
    const auto r = run({"fetch", "--cache", cache_});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    // Lines must come out in this exact order with these byte counts. A second "Licence" line for
    // a locale is a separate file.
    EXPECT_EQ(r.out,
              "ok fr SpellingAff 199870\n"
              "ok fr SpellingDic 1236490\n"
              "ok fr Hyphenation 23631\n"
              "ok fr Licence 2758\n"
              "ok fr Licence 3738\n"
              "ok sv SpellingAff 18583\n"
              "ok sv SpellingDic 2344202\n"
              "ok sv Licence 378\n"
              "ok es-ar SpellingAff 171527\n"
              "ok es-ar SpellingDic 707817\n"
              "ok es-ar Hyphenation 56284\n"
              "ok es-ar Licence 991\n"
              "ok sq SpellingAff 7764\n"
              "ok sq SpellingDic 2726785\n"
              "ok sq Hyphenation 127201\n"
              "ok sq Licence 303\n"
              "ok sq Licence 423\n");
}

TEST_F(RealTree, BuildWritesTheSameReleaseTwice) {
    const std::string out = dir_ / "release";
    // --no-download makes build work from the cache alone.
    const std::vector<std::string> args = {"build",   "--out", out,     "--release",     "2026.12", "--version",
                                           "abc1234", "--cache", cache_, "--no-download"};
    const auto first = run(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const auto release = files_in(out);
    // The five files are the four packs plus index.json.
    EXPECT_EQ(release.size(), 5u);
    for (const char* locale : {"es-ar", "fr", "sq", "sv"}) {
        const std::string pack = std::string(locale) + ".tar.zst";
        ASSERT_TRUE(release.contains(pack)) << pack;
        // The byte count the tool prints for each pack must equal the size of the file it wrote.
        EXPECT_NE(first.out.find(std::string(locale) + " " + std::to_string(release.at(pack).size()) + " bytes "),
                  std::string::npos)
            << first.out;
        // A standard reader opens it, and it holds pack.toml.
        const std::string list = "zstd -dc '" + out + "/" + pack + "' | tar -tf - | grep -qx pack.toml";
        // This check depends on the zstd, tar and grep commands being installed. grep -qx exits 0
        // only when some listed entry is exactly "pack.toml".
        EXPECT_EQ(std::system(list.c_str()), 0) << pack;
    }
    EXPECT_TRUE(first.out.ends_with("4 packs and index.json in " + out + "\n")) << first.out;

    const auto second = run(args);
    ASSERT_EQ(second.status, 0) << second.err;
    // Equal output and identical files after a rerun show that the build is deterministic for the
    // same inputs.
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(files_in(out), release) << "a second run rewrites every file byte for byte";
}

}  // namespace
}  // namespace lexora
