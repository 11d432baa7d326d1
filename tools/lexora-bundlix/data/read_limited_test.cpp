// The bounded whole-file reader: sizes around the bound, failures without the path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/read_limited.hpp"
#include "tests/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using lexora::read_limited;

class ReadLimited : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) const { return dir_.write(name, bytes); }

    // A sparse file of the given size: quick to make and to read.
    std::string sparse(const std::string& name, off_t size) const {
        const std::string path = dir_ / name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, size), 0);
        close(fd);
        return path;
    }

    lexora::tests::TempDir dir_;
};

TEST_F(ReadLimited, ReadsAnyBytesUnchanged) {
    EXPECT_EQ(read_limited(write("empty", "")), "");
    const std::string bytes("MIT\0\xff\xfe licence\r\n", 16);
    EXPECT_EQ(read_limited(write("raw", bytes)), bytes);
}

TEST_F(ReadLimited, AcceptsExactlyTheBoundAndRefusesOneByteMore) {
    static_assert(lexora::size_bound == 67'108'864);
    const auto exact = read_limited(sparse("exact", 67'108'864));
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->size(), 67'108'864u);
    EXPECT_EQ(exact->find_first_not_of('\0'), std::string::npos);

    // The real size plays no part: a terabyte is refused as quickly. A path that is
    // not valid text is shown with replacement characters.
    for (const off_t size : {off_t{67'108'865}, off_t{1} << 40}) {
        const std::string path = sparse("large\xff", size);
        EXPECT_EQ(read_limited(path),
                  std::unexpected((dir_.path() / "large\xEF\xBF\xBD").string() + ": larger than 67108864 bytes"))
            << size;
    }
}

TEST_F(ReadLimited, FailuresGiveTheSystemTextWithoutThePath) {
    EXPECT_EQ(read_limited(dir_ / "missing"),
              std::unexpected(std::string("No such file or directory (os error 2)")));
    EXPECT_EQ(read_limited(dir_.path().string()), std::unexpected(std::string("Is a directory (os error 21)")));
    // Neither a named pipe nor a device is waited on or read.
    const std::string fifo = dir_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(read_limited(fifo), std::unexpected(std::string("not a regular file")));
    EXPECT_EQ(read_limited("/dev/zero"), std::unexpected(std::string("not a regular file")));
}

}  // namespace
