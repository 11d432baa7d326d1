/*
 * Tables of names the file-name rule accepts and refuses, covering both length limits, edge dots,
 * device names in any case and with extensions, and bytes outside the set.
 */
#include "rules/licence_file_name.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LicenceFileName, Accepts) {
    // com0, com10, console and con-x look like reserved names but are not reserved.
    const std::string accepted[] = {"COPYING",     "com0.txt", "com10.txt",
                                    "README.hyph", "a",        "LICENSE_hu-HU.txt",
                                    "console.txt", "con-x",    std::string(100, 'a')};
    for (const auto& name : accepted) EXPECT_TRUE(lexora::licence_file_name_ok(name)) << name;
}

TEST(LicenceFileName, Refuses) {
    const std::string refused[] = {
        "",    ".txt", "LICENSE.", "con.txt", "CON",       "Lpt3.md", "nul",      "aux.a.b",
        "prn", "com1", "COM9.txt", "a b",     "licence+x", "a/b",     "\xc3\xa9", std::string(101, 'a')};
    for (const auto& name : refused) EXPECT_FALSE(lexora::licence_file_name_ok(name)) << name;
}

}  // namespace
