#include "spdx/license_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace lexora::spdx {
namespace {

TEST(LicenseList, TablesAreStrictlySortedSoBinarySearchFindsEveryId) {
    const auto licences = license_list();
    ASSERT_FALSE(licences.empty());
    EXPECT_TRUE(std::ranges::adjacent_find(licences, std::ranges::greater_equal{}, &LicenseInfo::id) ==
                licences.end());
    for (const auto& info : licences) EXPECT_EQ(find_license(info.id), &info) << info.id;

    const auto exceptions = exception_list();
    ASSERT_FALSE(exceptions.empty());
    EXPECT_TRUE(std::ranges::adjacent_find(exceptions, std::ranges::greater_equal{}) == exceptions.end());
    for (const auto id : exceptions) {
        EXPECT_TRUE(is_exception(id)) << id;
        EXPECT_EQ(find_license(id), nullptr) << id;
    }

    const auto deprecated = deprecated_exception_list();
    ASSERT_FALSE(deprecated.empty());
    EXPECT_TRUE(std::ranges::adjacent_find(deprecated, std::ranges::greater_equal{}) == deprecated.end());
    for (const auto id : deprecated) {
        EXPECT_TRUE(is_deprecated_exception(id)) << id;
        EXPECT_FALSE(is_exception(id)) << id;
        EXPECT_EQ(find_license(id), nullptr) << id;
    }
}

TEST(LicenseList, LookupIsExactAndCarriesTheMarks) {
    struct Case {
        const char* id;
        bool deprecated;
        bool gnu;
    };
    for (const auto& c : {Case{"MIT", false, false}, Case{"GPL-2.0", true, true}, Case{"GPL-2.0-only", false, true},
                          Case{"AGPL-3.0-or-later", false, true}, Case{"GFDL-1.3-only", false, true},
                          Case{"LGPL-2.1", true, true}, Case{"LGPLLR", false, false},
                          Case{"BSD-Source-alt-GPL", false, false}, Case{"wxWindows", true, false}}) {
        const auto* info = find_license(c.id);
        ASSERT_NE(info, nullptr) << c.id;
        EXPECT_EQ(info->id, c.id);
        EXPECT_EQ(info->deprecated, c.deprecated) << c.id;
        EXPECT_EQ(info->gnu, c.gnu) << c.id;
    }
    for (const char* absent : {"mit", "MIT ", "", "LicenseRef-SCOWL", "Classpath-exception-2.0", "MIT+"}) {
        EXPECT_EQ(find_license(absent), nullptr) << absent;
    }
    EXPECT_TRUE(is_exception("Classpath-exception-2.0"));
    EXPECT_FALSE(is_exception("classpath-exception-2.0"));
    EXPECT_FALSE(is_exception("MIT"));
    EXPECT_TRUE(is_deprecated_exception("Nokia-Qt-exception-1.1"));
    EXPECT_FALSE(is_deprecated_exception("nokia-qt-exception-1.1"));
    EXPECT_FALSE(is_deprecated_exception("Classpath-exception-2.0"));
}

}  // namespace
}  // namespace lexora::spdx
