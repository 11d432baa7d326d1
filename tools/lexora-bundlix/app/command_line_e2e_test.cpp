// The program's front: usage, load-before-dispatch, option errors, the error
// block, exit statuses and failures of the runtime itself.
#include <gtest/gtest.h>

#include "app/usage.hpp"
#include "tests/e2e_support.hpp"

namespace {

using namespace lexora;

// The full stderr of a usage failure: the tool prefix, the usage text and one trailing newline.
const std::string usage_block = "lexora-bundlix: " + std::string(lexora::usage_text) + "\n";

TEST(CommandLine, NoArgumentsGiveTheUsageWithoutLoading) {
    e2e::Workspace ws;
    ws.remove("manifest.toml");  // would fail the load
    // With no arguments the usage is returned before any loading, so the missing manifest goes
    // unreported.
    const auto r = e2e::run({});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, usage_block);
    EXPECT_TRUE(r.err.starts_with("lexora-bundlix: usage:\n  lexora-bundlix check\n"));
}

TEST(CommandLine, UnknownCommandWordsGiveTheUsageAfterLoading) {
    e2e::Workspace ws;
    // Matching is exact and case-sensitive, an empty word is unknown, and the command must come
    // first; in --cache x check, the word --cache is taken as the command.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"help"}, {"Check"}, {"check "}, {""},
                                                 {"--cache", "x", "check"}}) {
        const auto r = e2e::run(args);
        EXPECT_EQ(r.status, 1) << testing::PrintToString(args);
        EXPECT_EQ(r.err, usage_block) << testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
    }
    ws.remove("manifest.toml");
    // Without the manifest the load fails first, so the same unknown word now reports the load
    // error instead of the usage.
    const auto r = e2e::run({"help"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lexora-bundlix: manifest.toml: No such file or directory (os error 2)\n");
}

TEST(CommandLine, TheToolsOwnRootReachesTheLoaderAndItsFailureIsTheErrorBlock) {
    e2e::Workspace ws;
    // An array mixing a string and an integer fails to bind, and that error, placed by line and
    // column, becomes the whole block.
    ws.write("checks/nl.toml", "correct = [\"huis\", 1]\n");
    const auto r = e2e::run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The path as the tool forms it, "<package dir>/../../language-data"; a document that does not
    // bind ends the block with an empty line.
    EXPECT_EQ(r.err, "lexora-bundlix: " + ws.data_root() +
                         "/checks/nl.toml: TOML parse error at line 1, column 20\n"
                         "  |\n"
                         "1 | correct = [\"huis\", 1]\n"
                         "  |                    ^\n"
                         "invalid type: integer `1`, expected a string\n"
                         "\n");
}

TEST(CommandLine, CheckOnAnEmptyTreePrintsTheCountLine) {
    e2e::Workspace ws;
    // check ignores unknown options and --no-download.
    const auto r = e2e::run({"check", "--unknown", "words", "--no-download"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 entries, 0 locales: ok\n");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, CacheOptionWithoutValueFailsEveryCommand) {
    e2e::Workspace ws;
    for (const char* command : {"check", "nonsense"}) {
        // --cache is read before dispatch, so even an unknown command reports its missing value.
        const auto r = e2e::run({command, "--cache"});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, "lexora-bundlix: --cache needs a value\n") << command;
    }
    // Joined to its value, the option is not recognised at all.
    EXPECT_EQ(e2e::run({"check", "--cache=x"}).status, 0);
}

TEST(CommandLine, BuildNamesItsFirstMissingOptionThenTheUsage) {
    e2e::Workspace ws;
    auto r = e2e::run({"build"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lexora-bundlix: --release is required\n" + std::string(lexora::usage_text) + "\n");
    // --release is checked first. A word starting with -- after --out is not taken as its value.
    r = e2e::run({"build", "--release", "r", "--out", "--version", "v"});
    EXPECT_EQ(r.err, "lexora-bundlix: --out needs a value\n");
}

TEST(CommandLine, ArgumentsThatAreNotUtf8EndTheProcessWith101) {
    e2e::Workspace ws;
    // A non-UTF-8 argument or program name fails in the runtime rather than as an error block:
    // status 101, with stderr lacking the tool prefix.
    auto r = e2e::run({"check", "\xff"});
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
    EXPECT_FALSE(r.err.starts_with("lexora-bundlix: ")) << "a runtime failure is not an error block";

    e2e::RunOptions options;
    options.program_name = "lexora\xc3";
    r = e2e::run({"check"}, options);
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, "");
}

TEST(CommandLine, AFailedWriteToStandardOutputEndsTheProcessWith101) {
    e2e::Workspace ws;
    e2e::RunOptions options;
    // Printing the count line to a full device fails, and that failure also exits with 101.
    options.stdout_path = "/dev/full";
    const auto r = e2e::run({"check"}, options);
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.err, "failed printing to stdout: No space left on device (os error 28)\n");
}

}  // namespace
