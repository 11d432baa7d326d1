// Loading the tree through the program: the load's messages with the real
// paths, and the error block of a document that does not bind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/e2e_support.hpp"

namespace {

using namespace lexora;

// The one-line form of a load error: the program's prefix, the message and a line feed.
std::string block(const std::string& message) { return "lexora-bundlix: " + message + "\n"; }

TEST(Load, ManifestFailuresNameTheFileAlone) {
    e2e::Workspace ws;
    ws.remove("manifest.toml");
    // Only the manifest's error is expected, so it must be reported before the checks directory is
    // looked at.
    ws.remove("checks");  // fails too, but the manifest counts first
    auto r = e2e::run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, block("manifest.toml: No such file or directory (os error 2)"));

    // A named pipe is not waited on.
    ASSERT_EQ(mkfifo((ws.data_root() + "/manifest.toml").c_str(), 0644), 0);
    r = e2e::run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, block("manifest.toml: not a regular file"));

    ws.remove("manifest.toml");
    // A lone 0xff byte is never valid UTF-8, so this tests the text check rather than the TOML
    // reader.
    ws.write("manifest.toml", "\xff");
    r = e2e::run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, block("manifest.toml: stream did not contain valid UTF-8"));
}

TEST(Load, ADocumentThatDoesNotBindEndsTheBlockWithAnEmptyLine) {
    e2e::Workspace ws;
    // A single table where an array of tables is expected. The two spaces of indentation put it at
    // column 3, and its six characters give six carets.
    ws.write("manifest.toml", "# languages\n\n  [file]\nlocale = \"nl\"\n");
    auto r = e2e::run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "lexora-bundlix: manifest.toml: TOML parse error at line 3, column 3\n"
              "  |\n"
              "3 |   [file]\n"
              "  |   ^^^^^^\n"
              "invalid type: map, expected a sequence\n"
              "\n");

    // An empty manifest binds, so loading goes on to the checks file. The error for that file
    // names its full path, while the manifest is named alone.
    ws.write("manifest.toml", "");
    ws.write("checks/nl.toml", "correct = [\"huis\", 1]\n");
    r = e2e::run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lexora-bundlix: " + ws.data_root() +
                         "/checks/nl.toml: TOML parse error at line 1, column 20\n"
                         "  |\n"
                         "1 | correct = [\"huis\", 1]\n"
                         "  |                    ^\n"
                         "invalid type: integer `1`, expected a string\n"
                         "\n");
}

TEST(Load, DirectoryFailuresNameTheWholePath) {
    e2e::Workspace ws;
    // An upper-case extension is refused, so the extension must match exactly.
    ws.write("checks/nl.TOML", "");
    ws.write("licences/MIT", "");  // checks/ is read first
    auto r = e2e::run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, block(ws.data_root() + "/checks/nl.TOML: not a <locale>.toml file"));

    ws.remove("checks/nl.TOML");
    r = e2e::run({"check"});
    EXPECT_EQ(r.err, block(ws.data_root() + "/licences/MIT: not an <SPDX id>.txt file"));

    // With the checks directory present, the missing licences directory is the error that gets
    // reported.
    ws.remove("licences");
    r = e2e::run({"check"});
    EXPECT_EQ(r.err, block(ws.data_root() + "/licences: No such file or directory (os error 2)"));

    ws.remove("checks");
    r = e2e::run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, block(ws.data_root() + "/checks: No such file or directory (os error 2)"));
}

}  // namespace
