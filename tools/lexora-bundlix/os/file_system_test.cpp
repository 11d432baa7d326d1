// Paths, and the steps that create, write and rename, with their failure messages.
#include "os/file_system.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/temp_dir.hpp"

namespace lexora::os {
namespace {

using tests::TempDir;

TEST(JoinPath, AddsOneSeparatorUnlessThereIsOneOrNoPathAtAll) {
    EXPECT_EQ(join_path("a/b", "c.toml"), "a/b/c.toml");
    EXPECT_EQ(join_path("a/b/", "c.toml"), "a/b/c.toml");
    EXPECT_EQ(join_path("/x/../..", "language-data"), "/x/../../language-data");
    // The empty directory is the current one, never the root.
    EXPECT_EQ(join_path("", "abc"), "abc");
}

TEST(CreateDirectories, MakesEveryMissingParentAndAcceptsAnExistingDirectory) {
    const TempDir dir;
    const std::string deep = dir / "a/b//c/";
    ASSERT_TRUE(create_directories(deep).has_value());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(create_directories(deep).has_value());
    EXPECT_TRUE(create_directories("").has_value());
}

TEST(CreateDirectories, FailuresNameThePathAsGiven) {
    const TempDir dir;
    const std::string file = dir.write("file", "x");
    EXPECT_EQ(create_directories(file), std::unexpected(file + ": File exists (os error 17)"));
    EXPECT_EQ(create_directories(file + "/sub/deeper"),
              std::unexpected(file + "/sub/deeper: Not a directory (os error 20)"));
}

TEST(ReadAtMost, HoldsAboutTheFilesOwnSize) {
    // Thousands of small files are read in one run, each kept: none may hold a large buffer.
    const TempDir dir;
    for (const std::size_t size : {0uz, 1uz, 100uz, 70'000uz}) {
        const std::string bytes(size, 'x');
        const auto read = read_at_most(dir.write("file", bytes), 1 << 20);
        ASSERT_TRUE(read.has_value()) << size;
        EXPECT_EQ(*read, bytes);
        EXPECT_LE(read->capacity(), std::max(size + 1, std::string().capacity())) << size;
    }
}

TEST(ReadAtMost, ReadsToTheEndWhateverSizeTheSystemStates) {
    // A file under /proc states the size 0 yet has content, as a file that grows while it is read.
    const auto status = read_at_most("/proc/self/status", 1 << 20);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->starts_with("Name:")) << *status;
    EXPECT_TRUE(status->ends_with("\n"));
    EXPECT_GT(status->size(), 100u);
    EXPECT_EQ(read_at_most("/proc/self/status", 5), std::string("Name:"));
}

TEST(WriteFile, CreatesOrTruncatesAndWritesEveryByte) {
    const TempDir dir;
    const std::string path = dir / "out";
    const std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(write_file(path, "a much longer earlier content").has_value());
    ASSERT_TRUE(write_file(path, bytes).has_value());
    EXPECT_EQ(TempDir::read(path), bytes);

    EXPECT_EQ(write_file(dir / "missing/out", "x"),
              std::unexpected(dir / "missing/out" + ": No such file or directory (os error 2)"));
    EXPECT_EQ(write_file("/dev/full", "x"), std::unexpected(std::string("/dev/full: No space left on device (os error 28)")));
}

TEST(RenameFile, ReplacesTheTargetAndNamesItOnFailure) {
    const TempDir dir;
    const std::string from = dir.write("from", "new");
    const std::string to = dir.write("to", "old");
    ASSERT_TRUE(rename_file(from, to).has_value());
    EXPECT_EQ(TempDir::read(to), "new");
    EXPECT_FALSE(std::filesystem::exists(from));

    const std::string again = dir.write("again", "x");
    const std::string target_dir = dir.make_dir("target");
    dir.write("target/inside", "keeps the directory from being replaced");
    EXPECT_EQ(rename_file(again, target_dir), std::unexpected(target_dir + ": Is a directory (os error 21)"));
    EXPECT_EQ(TempDir::read(again), "x");
}

}  // namespace
}  // namespace lexora::os
