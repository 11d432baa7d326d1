// The loader: the directory rules (which names checks/ and licences/ accept,
// what each file becomes, the messages of every refusal), and the whole tree
// below a given root with the order its failures count in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/load_language_data.hpp"
#include "tests/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Each case makes its own directory below one temporary directory. The returned paths are the ones
// the loader prints, so the expected messages are built from them.
class DirectoryRules : public testing::Test {
protected:
    // A fresh directory for one case; its path as the loader would print it.
    std::string fresh(const std::string& name) const { return dir_.make_dir(name); }
    void write(const std::string& path, const std::string& bytes) const { dir_.write(path, bytes); }
    fs::path root() const { return dir_.path(); }

    lexora::tests::TempDir dir_;
};

TEST_F(DirectoryRules, ChecksFilesAreKeyedByTheirStem) {
    const std::string dir = fresh("checks");
    write(dir + "/nl.toml", "correct = [\"huis\"]\nhidden = true\n");
    // Only the last ".toml" is taken off, and a stem may start with a dot or be a dot: these files
    // give "a.b", ".x" and ".".
    write(dir + "/a.b.toml", "");
    write(dir + "/.x.toml", "");
    write(dir + "/..toml", "");
    const auto checks = lexora::read_checks_dir(dir);
    ASSERT_TRUE(checks.has_value()) << checks.error();
    ASSERT_EQ(checks->size(), 4u);
    auto it = checks->begin();
    // The map orders stems by bytes, so stems that start with a dot come before those that start
    // with a letter.
    EXPECT_EQ((it++)->first, ".");
    EXPECT_EQ((it++)->first, ".x");
    EXPECT_EQ((it++)->first, "a.b");
    EXPECT_EQ(it->first, "nl");
    EXPECT_EQ(it->second.correct, std::vector<std::string>{"huis"});
    EXPECT_TRUE(it->second.hidden);
    // An empty file holds the four defaults.
    EXPECT_TRUE(checks->at("a.b").correct.empty());
    EXPECT_FALSE(checks->at("a.b").hidden);

    // An empty directory loads as an empty map, not as a failure.
    EXPECT_TRUE(lexora::read_checks_dir(fresh("empty"))->empty());
}

TEST_F(DirectoryRules, WrongNamesInChecks) {
    // Each name is refused: the extension is case-sensitive and must end the name, the stem may
    // not be empty, and a name that is not valid text is shown lossily.
    for (const std::string name : {"nl.TOML", "nl.toml.bak", "nl", "nl.", ".toml", "nl.tom", "\xff.toml"}) {
        const std::string dir = fresh("wrong");
        write(dir + "/" + name, "");
        const std::string shown = name == "\xff.toml" ? "\xEF\xBF\xBD.toml" : name;
        EXPECT_EQ(lexora::read_checks_dir(dir),
                  std::unexpected(dir + "/" + shown + ": not a <locale>.toml file"))
            << name;
        // Removed so that the next pass starts from a directory holding only its one name; the
        // first refused entry ends the walk.
        fs::remove_all(dir);
    }
    // Subdirectories are entries like any other.
    const std::string dir = fresh("subdirectories");
    fs::create_directory(dir + "/x");
    // A subdirectory without the extension is refused by its name before anything is read.
    EXPECT_EQ(lexora::read_checks_dir(dir), std::unexpected(dir + "/x: not a <locale>.toml file"));
    fs::remove(dir + "/x");
    fs::create_directory(dir + "/x.toml");
    // With the extension, the name passes and the read fails; the checks reader puts the path
    // before the message.
    EXPECT_EQ(lexora::read_checks_dir(dir), std::unexpected(dir + "/x.toml: Is a directory (os error 21)"));
}

TEST_F(DirectoryRules, UnreadableAndBadChecksFiles) {
    const std::string missing = (root() / "nothing").string();
    EXPECT_EQ(lexora::read_checks_dir(missing),
              std::unexpected(missing + ": No such file or directory (os error 2)"));
    const std::string file = (root() / "plain").string();
    write(file, "");
    // A path that is a plain file fails as soon as the listing is opened.
    EXPECT_EQ(lexora::read_checks_dir(file), std::unexpected(file + ": Not a directory (os error 20)"));

    std::string dir = fresh("utf8");
    write(dir + "/nl.toml", "correct = [\"\xff\"]\n");
    EXPECT_EQ(lexora::read_checks_dir(dir),
              std::unexpected(dir + "/nl.toml: stream did not contain valid UTF-8"));

    // A named pipe would block the read until something writes to it.
    dir = fresh("fifo");
    ASSERT_EQ(mkfifo((dir + "/nl.toml").c_str(), 0644), 0);
    // The message gains the path, as every checks-file failure does.
    EXPECT_EQ(lexora::read_checks_dir(dir), std::unexpected(dir + "/nl.toml: not a regular file"));

    dir = fresh("binding");
    write(dir + "/nl.toml", "correct = []\nhide = true\n");
    EXPECT_EQ(lexora::read_checks_dir(dir),
              std::unexpected(dir +
                              "/nl.toml: TOML parse error at line 2, column 1\n"
                              "  |\n"
                              "2 | hide = true\n"
                              "  | ^^^^\n"
                              "unknown field `hide`, expected one of `correct`, `incorrect`, `hidden`, "
                              "`reason`\n"));
}

TEST_F(DirectoryRules, LicenceTextsKeepTheirBytes) {
    const std::string dir = fresh("licences");
    // The length argument keeps the NUL, so all eight bytes are written and must come back
    // unchanged.
    const std::string raw("text\0\xff\r\n", 8);
    write(dir + "/MIT.txt", raw);
    write(dir + "/CC0-1.0.txt", "");
    const auto licences = lexora::read_licence_texts(dir);
    ASSERT_TRUE(licences.has_value()) << licences.error();
    // An empty licence file maps to an empty string.
    EXPECT_EQ(*licences, (std::map<std::string, std::string>{{"CC0-1.0", ""}, {"MIT", raw}}));
}

TEST_F(DirectoryRules, WrongNamesAndFailuresInLicences) {
    for (const std::string name : {"MIT.TXT", "MIT", "MIT.txt.orig", ".txt", "\xfe.txt"}) {
        const std::string dir = fresh("wrong");
        write(dir + "/" + name, "");
        const std::string shown = name == "\xfe.txt" ? "\xEF\xBF\xBD.txt" : name;
        EXPECT_EQ(lexora::read_licence_texts(dir),
                  std::unexpected(dir + "/" + shown + ": not an <SPDX id>.txt file"))
            << name;
        fs::remove_all(dir);
    }
    // A file that cannot be opened: the message holds no path.
    std::string dir = fresh("dangling");
    // The dangling link passes the name check and fails when it is opened, so read_limited's
    // message comes back with no path.
    fs::create_symlink(root() / "nowhere", dir + "/MIT.txt");
    EXPECT_EQ(lexora::read_licence_texts(dir),
              std::unexpected(std::string("No such file or directory (os error 2)")));

    dir = fresh("fifo");
    ASSERT_EQ(mkfifo((dir + "/MIT.txt").c_str(), 0644), 0);
    EXPECT_EQ(lexora::read_licence_texts(dir), std::unexpected(std::string("not a regular file")));

    dir = fresh("large");
    const std::string path = dir + "/MIT.txt";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // This sparse file is one byte past the bound; unlike an open failure, the size refusal
    // carries the path.
    ASSERT_EQ(ftruncate(fd, 67'108'865), 0);
    close(fd);
    EXPECT_EQ(lexora::read_licence_texts(dir), std::unexpected(path + ": larger than 67108864 bytes"));

    const std::string missing = (root() / "nothing").string();
    // A directory that cannot be opened still gets its path from read_directory.
    EXPECT_EQ(lexora::read_licence_texts(missing),
              std::unexpected(missing + ": No such file or directory (os error 2)"));
}

// A whole tree in a temporary directory: an empty manifest.toml and empty checks/ and licences/,
// below a root written as the program writes its own, "<package dir>/../..".
class Tree {
public:
    // tools/lexora-bundlix is created so that the ".." steps of root() pass through a real
    // directory.
    Tree() {
        dir_.make_dir("tools/lexora-bundlix");
        write("manifest.toml", "");
        dir_.make_dir("language-data/checks");
        dir_.make_dir("language-data/licences");
    }
    std::string root() const { return dir_ / "tools/lexora-bundlix/../.."; }
    // The data root as the loader prints it.
    std::string data_root() const { return root() + "/language-data"; }
    // A path without ".." steps, used for laying out and removing files.
    std::string path(const std::string& name) const { return dir_ / ("language-data/" + name); }
    void write(const std::string& name, const std::string& bytes) const {
        dir_.write("language-data/" + name, bytes);
    }
    void remove(const std::string& name) const { fs::remove_all(path(name)); }

private:
    lexora::tests::TempDir dir_;
};

// One case: a label printed when the case fails, the changes made to a fresh tree, and the full
// expected message.
struct LoadFailure {
    const char* what;
    std::function<void(const Tree&)> lay_out;
    std::string message;
};

// Loads each case's tree, laid out from a fresh one; `under_data_root` puts the data root and "/"
// before the expected message.
void expect_load_failures(const std::vector<LoadFailure>& cases, bool under_data_root) {
    for (const auto& [what, lay_out, message] : cases) {
        // A new Tree for each case, removed when the iteration ends, so no layout carries over
        // into the next case.
        const Tree tree;
        lay_out(tree);
        const auto data = lexora::load_language_data(tree.root());
        const std::string expected = (under_data_root ? tree.data_root() + "/" : "") + message;
        // A load that wrongly succeeds compares as "loaded", which keeps the mismatch readable.
        EXPECT_EQ(data ? "loaded" : data.error(), expected) << what;
    }
}

TEST(LoadLanguageData, ReadsTheTreeBelowTheGivenRoot) {
    // The root keeps its ".." steps; nothing is normalized.
    EXPECT_EQ(lexora::data_root("/w/tools/lexora-bundlix/../.."), "/w/tools/lexora-bundlix/../../language-data");

    const Tree tree;
    tree.write("checks/nl.toml", "correct = [\"huis\"]\n");
    tree.write("licences/MIT.txt", "MIT License\n");
    const auto data = lexora::load_language_data(tree.root());
    ASSERT_TRUE(data.has_value()) << data.error();
    // An empty manifest.toml binds to a manifest with no file entries.
    EXPECT_TRUE(data->manifest.file.empty());
    ASSERT_EQ(data->checks.size(), 1u);
    EXPECT_EQ(data->checks.at("nl").correct, std::vector<std::string>{"huis"});
    EXPECT_EQ(data->licences, (std::map<std::string, std::string>{{"MIT", "MIT License\n"}}));
}

TEST(LoadLanguageData, ManifestFailuresNameTheFileAlone) {
    const std::vector<LoadFailure> cases = {
        {"missing, checks/ too: the manifest counts first",
         [](const Tree& t) {
             t.remove("manifest.toml");
             // checks/ is gone as well, yet the manifest failure is the one reported.
             t.remove("checks");
         },
         "manifest.toml: No such file or directory (os error 2)"},
        {"a named pipe, not waited on",
         [](const Tree& t) {
             t.remove("manifest.toml");
             // On failure, ASSERT_EQ inside a lambda returning void ends only the lambda.
             ASSERT_EQ(mkfifo(t.path("manifest.toml").c_str(), 0644), 0);
         },
         "manifest.toml: not a regular file"},
        {"not UTF-8", [](const Tree& t) { t.write("manifest.toml", "\xff"); },
         "manifest.toml: stream did not contain valid UTF-8"},
        {"does not bind, a wrong name in checks/ too",
         [](const Tree& t) {
             // [file] makes a table where `file` must be an array; the two leading spaces put the
             // error at column 3.
             t.write("manifest.toml", "# languages\n\n  [file]\nlocale = \"nl\"\n");
             // This wrong name would fail checks/, but the manifest error counts first.
             t.write("checks/nl.TOML", "");
         },
         "manifest.toml: TOML parse error at line 3, column 3\n"
         "  |\n"
         "3 |   [file]\n"
         "  |   ^^^^^^\n"
         "invalid type: map, expected a sequence\n"},
    };
    // Manifest messages start with "manifest.toml", so no data root is put before them.
    expect_load_failures(cases, false);
}

TEST(LoadLanguageData, DirectoryFailuresNameTheWholePath) {
    const std::vector<LoadFailure> cases = {
        {"a wrong name in checks/, and in licences/ too: checks/ counts first",
         [](const Tree& t) {
             t.write("checks/nl.TOML", "");
             // licences/ is never read once checks/ fails, so only the checks/ name is reported.
             t.write("licences/MIT", "");
         },
         "checks/nl.TOML: not a <locale>.toml file"},
        {"a wrong name in licences/", [](const Tree& t) { t.write("licences/MIT", ""); },
         "licences/MIT: not an <SPDX id>.txt file"},
        {"a checks file that does not bind",
         [](const Tree& t) { t.write("checks/nl.toml", "correct = [\"huis\", 1]\n"); },
         "checks/nl.toml: TOML parse error at line 1, column 20\n"
         "  |\n"
         "1 | correct = [\"huis\", 1]\n"
         "  |                    ^\n"
         "invalid type: integer `1`, expected a string\n"},
        {"licences/ missing", [](const Tree& t) { t.remove("licences"); },
         "licences: No such file or directory (os error 2)"},
        {"checks/ missing, licences/ too",
         [](const Tree& t) {
             t.remove("checks");
             t.remove("licences");
         },
         "checks: No such file or directory (os error 2)"},
    };
    // Every message here follows the data root and a slash.
    expect_load_failures(cases, true);
}

}  // namespace
