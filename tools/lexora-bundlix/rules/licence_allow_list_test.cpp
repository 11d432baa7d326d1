#include "rules/licence_allow_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spdx/license_list.hpp"

namespace lexora {
namespace {

TEST(LicenceAllowList, RowsInTheirFixedOrder) {
    const auto rows = licence_allow_list();
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0].id, "Apache-2.0");
    EXPECT_EQ(rows[13].id, "CC-BY-NC-SA-4.0");
    EXPECT_EQ(rows[13].best_class, Class::Excluded);
    EXPECT_EQ(rows[14].id, "LicenseRef-BSD-Dresko");
    EXPECT_EQ(rows[16].id, "LicenseRef-SCOWL");
    EXPECT_EQ(rows[17].id, "AGPL-3.0-only");
    EXPECT_EQ(rows[30].id, "LGPL-3.0-or-later");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Index 13 is the one excluded row; rows below 17 are embeddable and the rest
        // download-only.
        const Class expected = i == 13 ? Class::Excluded : i < 17 ? Class::Embeddable : Class::DownloadOnly;
        EXPECT_EQ(rows[i].best_class, expected) << rows[i].id;
        // Comparing addresses also proves each id occurs once, since lookup returns the first
        // match.
        EXPECT_EQ(find_allowed_licence(rows[i].id), &rows[i]) << rows[i].id;
    }
}

TEST(LicenceAllowList, LookupIsByExactBytes) {
    // Case, a trailing space, a "+" suffix, a deprecated id, the empty text and a DocumentRef form
    // must all miss.
    for (const char* id : {"mit", "MIT ", "MIT+", "LicenseRef-scowl", "GPL-2.0", "", "DocumentRef-x:LicenseRef-SCOWL"}) {
        EXPECT_EQ(find_allowed_licence(id), nullptr) << id;
    }
}

TEST(LicenceAllowList, StandardIdsAreCurrentIdsOfTheSpdxList) {
    std::vector<std::string> standard;
    for (const auto& row : licence_allow_list()) {
        if (row.id.starts_with("LicenseRef-")) continue;
        standard.emplace_back(row.id);
        const auto* info = spdx::find_license(row.id);
        ASSERT_NE(info, nullptr) << row.id;
        EXPECT_FALSE(info->deprecated) << row.id;
    }
    // 28 is the 31 rows less the three LicenseRef rows.
    EXPECT_EQ(standard.size(), 28u);
}

}  // namespace
}  // namespace lexora
