// Paths, and the steps that create, write and rename, with their failure messages.
#include "os/file_system.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

    // A write the system refuses part way: past the largest file size this process may write.
    rlimit usual{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &usual), 0);
    const auto usual_signal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = usual;
    small.rlim_cur = 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto too_large = write_file(path, "abc");
    ::setrlimit(RLIMIT_FSIZE, &usual);
    ::signal(SIGXFSZ, usual_signal);
    EXPECT_EQ(too_large, std::unexpected(path + ": File too large (os error 27)"));
}

// What can stand at a name before a file is written there. Nothing is written through it: the name
// ends up a regular file of its own with the new bytes, whatever stood there, except a directory.
enum class Planted {
    Nothing,
    LongerFile,            // a file of its own, longer than the new bytes
    LinkToOutside,         // a symbolic link to a file outside the directory
    DanglingLink,          // a symbolic link to a name outside that does not exist
    LinkToNull,            // a symbolic link to /dev/null
    HardLinkToOutside,     // another name of a file outside the directory
    Fifo,                  // a named pipe nobody reads
    FifoWithReader,        // a named pipe that a reader holds open
    Socket,                // a listening local socket
    Device,                // a character device (made where the test may make one)
    Directory,             // a directory: the write fails
};

struct Plant {
    const TempDir& dir;
    std::string outside;  // the outside file, when there is one
    int reader = -1;      // the pipe's reader, kept open during the write
    int socket = -1;

    void at(const std::string& path, Planted what) {
        using enum Planted;
        outside = dir / "outside/file";
        switch (what) {
            case Nothing: break;
            case LongerFile: dir.write(std::filesystem::relative(path, dir.path()).string(), std::string(5000, 'j')); break;
            case LinkToOutside: std::filesystem::create_symlink(dir.write("outside/file", "outside bytes\n"), path); break;
            case DanglingLink: std::filesystem::create_symlink(outside, path); break;
            case LinkToNull: std::filesystem::create_symlink("/dev/null", path); break;
            case HardLinkToOutside: std::filesystem::create_hard_link(dir.write("outside/file", "outside bytes\n"), path); break;
            case Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); break;
            case FifoWithReader:
                ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
                reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
                ASSERT_GE(reader, 0);
                break;
            case Socket: {
                socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                ASSERT_LT(path.size(), sizeof address.sun_path);
                path.copy(address.sun_path, path.size());
                ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
                ASSERT_EQ(::listen(socket, 1), 0);
                break;
            }
            case Device:
                // The null device's numbers; only a privileged test can make a device node.
                if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                    ASSERT_EQ(errno, EPERM);
                    dir.write(std::filesystem::relative(path, dir.path()).string(), "no device here\n");
                }
                break;
            case Directory: dir.make_dir(std::filesystem::relative(path, dir.path()).string()); break;
        }
    }

    ~Plant() {
        if (reader >= 0) ::close(reader);
        if (socket >= 0) ::close(socket);
    }
};

constexpr Planted every_planted[] = {
    Planted::Nothing, Planted::LongerFile, Planted::LinkToOutside, Planted::DanglingLink,   Planted::LinkToNull,
    Planted::HardLinkToOutside, Planted::Fifo, Planted::FifoWithReader, Planted::Socket, Planted::Device,
    Planted::Directory,
};

// The outside file keeps its bytes, and a dangling link's target is never made.
void expect_outside_untouched(const Plant& plant, Planted what) {
    if (what == Planted::LinkToOutside || what == Planted::HardLinkToOutside) {
        EXPECT_EQ(TempDir::read(plant.outside), "outside bytes\n");
    } else {
        EXPECT_FALSE(std::filesystem::exists(plant.outside));
    }
}

bool is_regular_file_of_its_own(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

TEST(WriteFile, NeverWritesThroughWhatStandsAtTheName) {
    for (const Planted what : every_planted) {
        SCOPED_TRACE("planted " + std::to_string(static_cast<int>(what)));
        const TempDir dir;
        const std::string path = dir / "index.json";
        Plant plant{dir, {}};
        ASSERT_NO_FATAL_FAILURE(plant.at(path, what));
        // A write that would block (a pipe) ends the test instead of hanging it.
        ::alarm(20);
        const auto written = write_file(path, "new bytes\n");
        ::alarm(0);
        if (what == Planted::Directory) {
            EXPECT_EQ(written, std::unexpected(path + ": Is a directory (os error 21)"));
        } else {
            EXPECT_TRUE(written.has_value()) << written.error();
            EXPECT_TRUE(is_regular_file_of_its_own(path));
            EXPECT_EQ(TempDir::read(path), "new bytes\n");
        }
        expect_outside_untouched(plant, what);
    }
}

TEST(WriteThenRename, NeverWritesThroughWhatStandsAtTheTemporaryName) {
    for (const Planted what : every_planted) {
        SCOPED_TRACE("planted " + std::to_string(static_cast<int>(what)));
        const TempDir dir;
        const std::string path = dir / "cache-file";
        const std::string part = path + ".part";
        dir.write("cache-file", "an earlier wrong file\n");
        Plant plant{dir, {}};
        ASSERT_NO_FATAL_FAILURE(plant.at(part, what));
        ::alarm(20);
        const auto written = write_then_rename(part, path, "new bytes\n");
        ::alarm(0);
        if (what == Planted::Directory) {
            EXPECT_EQ(written, std::unexpected(part + ": Is a directory (os error 21)"));
            EXPECT_EQ(TempDir::read(path), "an earlier wrong file\n");
        } else {
            EXPECT_TRUE(written.has_value()) << written.error();
            EXPECT_TRUE(is_regular_file_of_its_own(path));
            EXPECT_EQ(TempDir::read(path), "new bytes\n");
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(part)));
        }
        expect_outside_untouched(plant, what);
    }
}

TEST(WriteThenRename, ReplacesTheTargetAndNamesItWhenTheRenameFails) {
    const TempDir dir;
    const std::string path = dir.write("to", "old");
    std::filesystem::create_symlink(dir.write("outside", "outside bytes\n"), dir / "link");
    ASSERT_TRUE(write_then_rename(dir / "to.part", path, "new").has_value());
    EXPECT_EQ(TempDir::read(path), "new");
    // A link at the final name is replaced, not followed.
    ASSERT_TRUE(write_then_rename(dir / "link.part", dir / "link", "new").has_value());
    EXPECT_TRUE(is_regular_file_of_its_own(dir / "link"));
    EXPECT_EQ(TempDir::read(dir / "outside"), "outside bytes\n");

    const std::string target_dir = dir.make_dir("target");
    dir.write("target/inside", "keeps the directory from being replaced");
    EXPECT_EQ(write_then_rename(dir / "target.part", target_dir, "whole"),
              std::unexpected(target_dir + ": Is a directory (os error 21)"));
    EXPECT_EQ(TempDir::read(dir / "target.part"), "whole");
}

TEST(WriteThenRename, ProcessesWritingOneFileTakeTurnsAndTheNameOnlyEverHoldsAWholeFile) {
    // Each writer stores its own content, all of one length, many times over, while another process
    // plants a pipe or a link at the temporary name again and again whenever it is free (as leftovers
    // or hostile entries would stand there); a reader checks that the final name, whenever it is
    // there, holds one writer's content whole.
    constexpr int writers = 6;
    constexpr int rounds = 40;
    constexpr std::size_t length = 256 * 1024;
    const TempDir dir;
    const std::string path = dir / "cache-file";
    const std::string part = path + ".part";
    std::vector<pid_t> children;
    const auto start = [&](const std::function<int()>& work) {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(work());
        if (pid < 0) {
            for (const pid_t child : children) ::kill(child, SIGKILL);
            FAIL() << "fork failed";
        }
        children.push_back(pid);
    };
    for (int w = 0; w < writers; ++w) {
        ASSERT_NO_FATAL_FAILURE(start([&, w] {
            const std::string content(length, static_cast<char>('a' + w));
            for (int r = 0; r < rounds; ++r) {
                if (!write_then_rename(part, path, content)) return 1;
                // Stored means in place whole, at least until another writer replaces it with its own.
                struct stat status;
                if (::stat(path.c_str(), &status) != 0 || static_cast<std::size_t>(status.st_size) != length) return 2;
            }
            return 0;
        }));
    }
    ASSERT_NO_FATAL_FAILURE(start([&] {
        const std::string nowhere = dir / "nowhere";
        for (int i = 0;; ++i) {
            if (i % 2 == 0) ::mkfifo(part.c_str(), 0666);
            else ::symlink(nowhere.c_str(), part.c_str());
            ::usleep(200);
        }
        return 0;
    }));
    const pid_t planter = children.back();

    int torn = 0;
    int reads = 0;
    for (int running = writers; running > 0;) {
        if (auto bytes = read_at_most(path, length + 1)) {
            ++reads;
            if (bytes->size() != length || bytes->find_first_not_of(bytes->front()) != std::string::npos) ++torn;
        }
        for (pid_t& pid : children) {
            int status = 0;
            if (pid > 0 && pid != planter && ::waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
                pid = 0;
                --running;
            }
        }
    }
    ::kill(planter, SIGKILL);
    ::waitpid(planter, nullptr, 0);
    EXPECT_EQ(torn, 0) << "in " << reads << " reads";
    EXPECT_TRUE(is_regular_file_of_its_own(path));
    EXPECT_EQ(TempDir::read(path).size(), length);
}

TEST(WriteThenRename, ALockHeldTooLongFailsTheWriteInsteadOfHangingIt) {
    // Another process (here, another descriptor) holds the temporary file, as a stopped run would.
    const TempDir dir;
    const std::string part = dir.write("cache-file.part", "");
    const int holder = ::open(part.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_EQ(write_then_rename(part, dir / "cache-file", "bytes", std::chrono::seconds(1)),
              std::unexpected(part + ": locked by another process for more than 1 seconds"));
    EXPECT_FALSE(std::filesystem::exists(dir / "cache-file"));
    ::close(holder);
    EXPECT_TRUE(write_then_rename(part, dir / "cache-file", "bytes", std::chrono::seconds(1)).has_value());
    EXPECT_EQ(TempDir::read(dir / "cache-file"), "bytes");
}

}  // namespace
}  // namespace lexora::os
