/*
 * Tests of the two directory rules, each comparing the exact lines, which come in map key order.
 */
#include "rules/directory_rules.hpp"

#include <gtest/gtest.h>

#include "tests/check_fixture.hpp"

namespace {

using namespace lexora;

// Expected lines follow std::map byte order, so the empty id comes first and "mit" after
// "MIT.txt"; the "text" under MIT shows contents are ignored, and Apache-2.0, LGPL-3.0-or-later
// and MIT pass.
TEST(LicenceTextRule, OnlyStandardAllowListIds) {
    const std::map<std::string, std::string> licences = {
        {"Apache-2.0", ""}, {"BSD-4-Clause", ""}, {"LGPL-3.0-or-later", ""}, {"LicenseRef-SCOWL", ""},
        {"MIT", "text"},    {"mit", ""},          {"MIT.txt", ""},           {"", ""},
    };
    CheckMessages out;
    append_licence_text_lines(licences, out);
    EXPECT_EQ(out, (CheckMessages{
                       "licences/.txt: not an SPDX id in the allow-list",
                       "licences/BSD-4-Clause.txt: not an SPDX id in the allow-list",
                       "licences/LicenseRef-SCOWL.txt: not an SPDX id in the allow-list",
                       "licences/MIT.txt.txt: not an SPDX id in the allow-list",
                       "licences/mit.txt: not an SPDX id in the allow-list",
                   }));
}

// Keys must match locales exactly: "nl-BE" fails beside "nl-be", "nl" fails though "nl-be" exists,
// and "de" passes though its only entry is a licence.
TEST(ChecksFileRule, KeysMustBeManifestLocales) {
    const std::vector<Entry> entries = {fixture::entry("nl-be", Kind::SpellingAff),
                                        fixture::entry("de", Kind::Licence)};
    const std::map<std::string, Checks> checks = {
        {"de", {}}, {"nl", {}}, {"nl-BE", {}}, {"nl-be", {}}, {"pl", {}}};
    CheckMessages out;
    append_checks_file_lines(checks, group_by_locale(entries), out);
    EXPECT_EQ(out, (CheckMessages{
                       "checks/nl.toml: no such locale in the manifest",
                       "checks/nl-BE.toml: no such locale in the manifest",
                       "checks/pl.toml: no such locale in the manifest",
                   }));

    // With no entries every checks key is reported.
    out.clear();
    append_checks_file_lines(checks, group_by_locale({}), out);
    EXPECT_EQ(out.size(), checks.size());
}

}  // namespace
