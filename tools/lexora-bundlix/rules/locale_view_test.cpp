// One locale's view: which entries it holds and what it gathers from them.
#include "rules/locale_view.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/check_fixture.hpp"
#include "tests/view_fixture.hpp"

namespace lexora {
namespace {

using fixture::changed;
using fixture::entry;

// Sets the licence expression and class on a copy of the entry. The class defaults to Embeddable
// so that tests about ids need not give one.
Entry with(Entry e, std::string licence, Class cls = Class::Embeddable) {
    e.licence = std::move(licence);
    e.class_ = cls;
    return e;
}

// Groups the manifest and builds every view with one shared memo, then compares each view's
// locale, entry pointers and class.
TEST(LocaleView, EachLocaleHoldsItsOwnEntriesAndTheirMostRestrictiveClass) {
    const std::vector<Entry> entries = {
        with(entry("nl", Kind::SpellingAff), "MIT", Class::Embeddable),
        with(entry("nl-be", Kind::SpellingAff), "MIT", Class::Excluded),
        with(entry("nl", Kind::Licence), "MIT", Class::DownloadOnly),  // licence entries count
        with(entry("de", Kind::SpellingAff), "MIT", Class::Embeddable),
        with(entry("NL", Kind::Hyphenation), "MIT", Class::DownloadOnly),  // another locale: exact bytes
        with(entry("nl", Kind::SpellingDic), "MIT", Class::Embeddable),
    };
    RuleMemo memo;
    std::vector<LocaleView> views;
    for (const auto& group : group_by_locale(entries)) views.push_back(make_locale_view(entries, group, memo));
    struct Expected {
        std::string_view locale;
        std::vector<const Entry*> entries;
        Class cls;
    };
    // Byte order puts upper-case "NL" first. "nl" gathers positions 0, 2 and 5 and takes
    // DownloadOnly from its licence entry as the most restrictive class.
    const Expected expected[] = {
        {"NL", {&entries[4]}, Class::DownloadOnly},
        {"de", {&entries[3]}, Class::Embeddable},
        {"nl", {&entries[0], &entries[2], &entries[5]}, Class::DownloadOnly},
        {"nl-be", {&entries[1]}, Class::Excluded},
    };
    ASSERT_EQ(views.size(), std::size(expected));
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i].locale, expected[i].locale);
        EXPECT_EQ(views[i].entries, expected[i].entries) << expected[i].locale;
        EXPECT_EQ(views[i].locale_class, expected[i].cls) << expected[i].locale;
    }
    EXPECT_EQ(make_locale_view("fr", {}, memo).locale_class, Class::Excluded);  // no entry
}

// Ids of spelling and hyphenation entries land in `ids`, ids of licence entries in
// `licence_entry_ids`, and each licence entry's last URL segment in `licence_entry_names`.
TEST(LocaleView, IdsOfTheFilesApartFromThoseOfTheLicenceEntries) {
    const std::vector<Entry> entries = {
        with(entry("nl", Kind::SpellingAff), "BSD-3-Clause OR CC-BY-3.0"),
        with(entry("nl", Kind::SpellingDic), "BSD-3-Clause"),
        with(entry("nl", Kind::Licence, "sub/README.txt"), "LicenseRef-notice AND MIT"),
        with(entry("nl-be", Kind::Hyphenation), "GPL-3.0-only"),
        with(entry("nl", Kind::Hyphenation), "MIT OR foo"),  // does not parse: names nothing
        with(entry("nl", Kind::Hyphenation), "LicenseRef-hyph-nl WITH AdditionRef-x"),
        with(entry("nl", Kind::Licence, "COPYING"), "mit"),
    };
    struct Case {
        std::string_view locale;
        TextViews ids, licence_entry_ids, licence_entry_names;
    };
    // For "nl", the aff's OR gives two ids and the dic repeats one of them. "MIT OR foo" adds
    // nothing, and the WITH expression yields only its LicenseRef id. The licence entries give
    // LicenseRef-notice and MIT, while "mit" adds nothing. "fr" has no entries, so all three sets
    // are empty.
    const Case cases[] = {
        {"nl",
         {"BSD-3-Clause", "CC-BY-3.0", "LicenseRef-hyph-nl"},
         {"LicenseRef-notice", "MIT"},
         {"COPYING", "README.txt"}},
        {"nl-be", {"GPL-3.0-only"}, {}, {}},
        {"fr", {}, {}, {}},
    };
    // One memo serves all cases, so a repeated expression is parsed once, and it outlives every
    // view taken from it.
    RuleMemo memo;
    for (const Case& c : cases) {
        const LocaleView view = fixture::view_of(entries, c.locale, memo);
        EXPECT_EQ(view.ids, c.ids) << c.locale;
        EXPECT_EQ(view.licence_entry_ids, c.licence_entry_ids) << c.locale;
        EXPECT_EQ(view.licence_entry_names, c.licence_entry_names) << c.locale;
    }
    // Lower-case "mit" names no id on a content entry either.
    const std::vector<Entry> lower_case = {with(entry("de", Kind::SpellingDic), "mit")};
    EXPECT_TRUE(fixture::view_of(lower_case, "de", memo).ids.empty());
}

// Checks the display name fallback and the four kind flags for several entry lists of one locale.
TEST(LocaleView, DisplayNameAndKinds) {
    // Copies the entry and sets or clears its optional name.
    const auto named = [](Entry e, std::optional<std::string> name) {
        e.name = std::move(name);
        return e;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::string_view name;
        bool has_name, has_aff, has_dic, has_hyphenation, has_licence_entry;
    };
    // The first name counts whatever the entry's kind, an empty name still counts, no name falls
    // back to the locale "nl", and an empty list sets no flag.
    const std::vector<Case> cases = {
        {"the first name in file order, of any kind",
         {entry("nl", Kind::SpellingAff), named(entry("nl", Kind::Licence), "Nederlands"),
          named(entry("nl", Kind::SpellingDic), "Dutch")},
         "Nederlands", true, true, true, false, true},
        {"an empty name is the first name",
         {entry("nl", Kind::Hyphenation), named(entry("nl", Kind::Licence), ""),
          named(entry("nl", Kind::Licence, "README"), "Nederlands")},
         "", true, false, false, true, true},
        {"no name: the locale itself",
         {entry("nl", Kind::SpellingDic), entry("nl", Kind::Hyphenation)},
         "nl", false, false, true, true, false},
        {"no entry", {}, "nl", false, false, false, false, false},
    };
    RuleMemo memo;
    for (const Case& c : cases) {
        const LocaleView v = fixture::view_of(c.entries, "nl", memo);
        EXPECT_EQ(std::tuple(v.locale_display_name, v.has_name, v.has_aff, v.has_dic, v.has_hyphenation,
                             v.has_licence_entry),
                  std::tuple(c.name, c.has_name, c.has_aff, c.has_dic, c.has_hyphenation, c.has_licence_entry))
            << c.what;
    }
}

}  // namespace
}  // namespace lexora
