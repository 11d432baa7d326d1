// A whole release from a filled cache: which packs are written, in which order, from which files,
// and what stays on disk when the build stops part way.
#include "publish/build_release.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <expected>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fetch/sha256_hex.hpp"
#include "publish/write_pack.hpp"
#include "tests/check_fixture.hpp"
#include "tests/temp_dir.hpp"
#include "tests/view_fixture.hpp"

namespace lexora {
namespace {

namespace fs = std::filesystem;
using tests::TempDir;

// A manifest whose files all lie in a cache, and the options of a build from it without downloads.
class Release {
public:
    // out_dir is two levels below the temporary directory and not yet made, so the build must
    // create both. With downloads off, every file must come from the cache.
    Release() {
        options.cache_dir = dir.make_dir("cache");
        options.out_dir = dir / "out/release";
        options.release = "r1";
        options.version = "v1";
        options.base_url = "https://example.org/r1/";
        options.download = false;
    }

    // Adds an entry pinning these bytes and puts them in the cache.
    void add(const std::string& locale, Kind kind, const std::string& file, Class cls = Class::Embeddable) {
        Entry e = fixture::entry(locale, kind, file);
        // The content depends on locale and file name. The two hyph_nl.dic files of nl and nl-be
        // therefore differ, and each gets its own cache name from its sha256.
        const std::string content = locale + " " + file + "\n";
        e.sha256 = sha256_hex(content);
        e.size = content.size();
        e.class_ = cls;
        dir.write("cache/" + e.sha256, content);
        entries.push_back(std::move(e));
    }

    void hide(const std::string& locale) {
        checks[locale].hidden = true;
        checks[locale].reason = "not ready";
    }

    // Published: de (spelling, its dic listed first), nl, nl-be and pt (hyphenation), listed out of
    // order. Not published: ca (hidden), fr (licence only) and sv (Excluded through its licence).
    void fill() {
        // Entries are added out of locale order so the tests can show that the build sorts. Their
        // positions matter: entries[9] is nl's hyphenation file.
        add("pt", Kind::Hyphenation, "hyph_pt.dic");
        add("pt", Kind::Licence, "COPYING");
        add("nl-be", Kind::Hyphenation, "hyph_nl.dic");
        add("de", Kind::SpellingDic, "de.dic");
        add("nl-be", Kind::Licence, "COPYING");
        add("ca", Kind::Hyphenation, "hyph_ca.dic");
        add("ca", Kind::Licence, "COPYING");
        add("de", Kind::SpellingAff, "de.aff");
        add("de", Kind::Licence, "README");
        add("nl", Kind::Hyphenation, "hyph_nl.dic");
        add("fr", Kind::Licence, "COPYING");
        add("nl", Kind::Licence, "COPYING");
        add("sv", Kind::Hyphenation, "hyph_sv.dic");
        // A licence entry of class Excluded keeps sv out even though it has a hyphenation file.
        add("sv", Kind::Licence, "COPYING", Class::Excluded);
        hide("ca");
    }

    std::expected<ReleaseIndex, std::string> build() const { return build_release(entries, checks, licences, options); }

    // The locale's files from the cache, in file order.
    std::vector<FetchedFile> files_of(const std::string& locale) const {
        std::vector<FetchedFile> files;
        for (const Entry& e : entries) {
            // Read straight from the cache by hash, without fetch_entry, so the expected files do
            // not come from the code under test.
            if (e.locale == locale) files.push_back({e, TempDir::read(options.cache_dir + "/" + e.sha256)});
        }
        return files;
    }

    // The pack the build must write for the locale, and its record.
    std::pair<std::string, PackRecord> expected(const std::string& locale) const {
        // A fresh memo and a direct call to write_pack give the bytes the build must match. This
        // checks which files the build passes in, and in which order, not the pack format itself.
        RuleMemo memo;
        const LocaleView view = fixture::view_of(entries, locale, memo);
        auto pack = write_pack(view, files_of(locale), licences, options.version);
        if (!pack) throw std::runtime_error(pack.error());
        return {pack->bytes, make_pack_record(view, *pack, options.base_url)};
    }

    std::string expected_pack(const std::string& locale) const { return expected(locale).first; }

    // index.json as the build must write it with packs of these locales.
    std::string expected_index(const std::vector<std::string>& locales) const {
        ReleaseIndex index;
        index.release = options.release;
        for (const std::string& locale : locales) index.packs.push_back(expected(locale).second);
        return serialize_release_index(index);
    }

    std::string out(const std::string& name) const { return options.out_dir + "/" + name; }

    // The names in the output directory.
    std::set<std::string> written() const {
        std::set<std::string> names;
        // Only names are collected, so the tests can compare the exact set of outputs.
        for (const auto& item : fs::directory_iterator(options.out_dir)) names.insert(item.path().filename().string());
        return names;
    }

    TempDir dir;
    std::vector<Entry> entries;
    std::map<std::string, Checks> checks;
    // A single standard licence text. A standard licence missing from this map makes write_pack
    // fail, which one failure case uses.
    std::map<std::string, std::string> licences = {{"MIT", "MIT License\n"}};
    BuildOptions options;
};

TEST(BuildRelease, WritesThePublishedPacksInByteOrderThenTheIndex) {
    Release r;
    r.fill();
    const auto index = r.build();
    ASSERT_TRUE(index) << index.error();

    // Byte order puts nl before nl-be because nl is a prefix of it. ca, fr and sv produce no pack.
    const std::vector<std::string> published = {"de", "nl", "nl-be", "pt"};
    const std::string index_text = r.expected_index(published);
    EXPECT_EQ(serialize_release_index(*index), index_text);
    EXPECT_EQ(TempDir::read(r.out("index.json")), index_text);
    for (const std::string& locale : published) {
        EXPECT_EQ(TempDir::read(r.out(locale + ".tar.zst")), r.expected_pack(locale)) << locale;
    }
    // The exact set shows that no pack was written for an unpublished locale and that nothing else
    // was written.
    EXPECT_EQ(r.written(),
              (std::set<std::string>{"de.tar.zst", "index.json", "nl-be.tar.zst", "nl.tar.zst", "pt.tar.zst"}));
}

TEST(BuildRelease, OnlyBuildsTheNamedLocalesOnce) {
    Release r;
    r.fill();
    // Unsorted and repeated names still give de then nl, one pack each.
    r.options.only = {"nl", "de", "nl"};
    const auto index = r.build();
    ASSERT_TRUE(index) << index.error();
    const std::string index_text = r.expected_index({"de", "nl"});
    EXPECT_EQ(serialize_release_index(*index), index_text);
    EXPECT_EQ(TempDir::read(r.out("index.json")), index_text);
    EXPECT_EQ(r.written(), (std::set<std::string>{"de.tar.zst", "index.json", "nl.tar.zst"}));
}

TEST(BuildRelease, OnlyNamesAreCheckedBeforeAnythingIsCreated) {
    struct Case {
        std::vector<std::string> only;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"xx"}, "xx: no such locale in the manifest"},
        {{""}, ": no such locale in the manifest"},  // one empty name is no name, not every locale
        {{"nl", ""}, ": no such locale in the manifest"},
        {{"", "nl"}, ": no such locale in the manifest"},
        {{"nl", "xx", "de"}, "xx: no such locale in the manifest"},
        {{"de", "NL", "yy"}, "NL: no such locale in the manifest"},
        {{"de", "nl-"}, "nl-: no such locale in the manifest"},
        {{"ca", "NL"}, "NL: no such locale in the manifest"},  // before ca is found hidden
    };
    // A fresh Release per case gives each case its own temporary directory, so no output leaks
    // between cases.
    for (const Case& c : cases) {
        Release r;
        r.fill();
        r.options.only = c.only;
        EXPECT_EQ(r.build(), std::unexpected(c.error)) << c.error;
        // r.dir / "out" is the parent of out_dir. Its absence shows that not even the first level
        // was created.
        EXPECT_FALSE(fs::exists(r.dir / "out")) << c.error;
    }
}

TEST(BuildRelease, NamingAnUnpublishedLocaleFailsWhenItIsReached) {
    struct Case {
        std::vector<std::string> only;
        std::string error;
        std::set<std::string> written;
    };
    // sv sorts after de and nl, so both packs exist before the error. fr falls between de and nl,
    // so only de was written. ca sorts before nl, so only the empty directory remains.
    const std::vector<Case> cases = {
        {{"sv", "nl", "de"}, "sv: hidden or Excluded, not published", {"de.tar.zst", "nl.tar.zst"}},  // sorting last
        {{"nl", "fr", "de"}, "fr: hidden or Excluded, not published", {"de.tar.zst"}},  // between them
        {{"nl", "ca"}, "ca: hidden or Excluded, not published", {}},                   // sorting first
    };
    for (const Case& c : cases) {
        Release r;
        r.fill();
        r.options.only = c.only;
        EXPECT_EQ(r.build(), std::unexpected(c.error)) << c.error;
        // The directory is made before the loop, so it exists even when no pack was written.
        ASSERT_TRUE(fs::is_directory(r.options.out_dir)) << c.error;
        EXPECT_EQ(r.written(), c.written) << c.error;
    }
}

TEST(BuildRelease, FailureKeepsThePacksWrittenAndTheEarlierIndex) {
    struct Case {
        const char* what;
        std::function<std::string(Release&)> spoil;  // returns the error it causes
    };
    const std::vector<Case> cases = {
        {"a file missing from the cache",
         [](Release& r) {
             const Entry& e = r.entries[9];  // nl's hyphenation
             fs::remove(r.options.cache_dir + "/" + e.sha256);
             // The error text names the entry's URL and the cache directory.
             return e.url + ": not in " + r.options.cache_dir + " (run `lexora-bundlix fetch`)";
         }},
        {"a cached file that no longer matches",
         [](Release& r) {
             const Entry& e = r.entries[9];
             r.dir.write("cache/" + e.sha256, "changed\n");
             // A cached file whose bytes no longer match its hash is reported exactly like a
             // missing one.
             return e.url + ": not in " + r.options.cache_dir + " (run `lexora-bundlix fetch`)";
         }},
        {"a standard licence without its text",
         [](Release& r) {
             // A standard identifier with no text in the licences map makes nl's write_pack fail.
             r.entries[9].licence = "Apache-2.0";
             return std::string("nl: no language-data/licences/Apache-2.0.txt");
         }},
        {"a pack that cannot be written",
         [](Release& r) {
             // A directory at the pack's name makes the file write fail after nl's pack has been
             // built.
             fs::remove(r.out("nl.tar.zst"));
             fs::create_directory(r.out("nl.tar.zst"));
             return r.out("nl.tar.zst") + ": Is a directory (os error 21)";
         }},
    };
    for (const Case& c : cases) {
        Release r;
        r.fill();
        // A first, complete build fills out_dir with every pack and index.json, so the second
        // build has earlier outputs it could overwrite.
        ASSERT_TRUE(r.build()) << c.what;
        const std::string earlier_index = TempDir::read(r.out("index.json"));
        const std::string earlier_nl_be = TempDir::read(r.out("nl-be.tar.zst"));
        // de sorts first. Finding it rewritten shows the second build got past de before failing
        // at nl.
        fs::remove(r.out("de.tar.zst"));
        const std::string error = c.spoil(r);

        EXPECT_EQ(r.build(), std::unexpected(error)) << c.what;
        EXPECT_EQ(TempDir::read(r.out("de.tar.zst")), r.expected_pack("de")) << c.what;
        // index.json is written last, so every failure leaves the earlier one as it was.
        EXPECT_EQ(TempDir::read(r.out("index.json")), earlier_index) << c.what;
        EXPECT_EQ(TempDir::read(r.out("nl-be.tar.zst")), earlier_nl_be) << c.what;
    }
}

TEST(BuildRelease, LinksAndPipesAtTheOutputNamesAreReplacedNeverWrittenThrough) {
    // Each planted at index.json and at a pack's name before a build into the same directory.
    const struct {
        const char* what;
        std::function<void(const std::string& name, const std::string& outside)> plant;
    } cases[] = {
        {"a link to an outside file", [](const auto& name, const auto& outside) { fs::create_symlink(outside, name); }},
        {"a dangling link", [](const auto& name, const auto& outside) { fs::create_symlink(outside + ".new", name); }},
        {"a hard link to an outside file", [](const auto& name, const auto& outside) { fs::create_hard_link(outside, name); }},
        {"a named pipe", [](const auto& name, const auto&) { ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); }},
    };
    Release model;
    model.fill();
    const std::string expected_index = model.expected_index({"nl"});
    const std::string expected_pack = model.expected_pack("nl");
    for (const auto& c : cases) {
        // Each kind of trap is tried at both output names, in a fresh Release each time.
        for (const char* name : {"index.json", "nl.tar.zst"}) {
            SCOPED_TRACE(std::string(c.what) + " at " + name);
            Release r;
            r.fill();
            r.options.only = {"nl"};
            // The directory is made ahead of the build so the trap can be planted inside it.
            fs::create_directories(r.options.out_dir);
            // outside lies outside out_dir. Its bytes must be unchanged afterwards.
            const std::string outside = r.dir.write("outside", "outside bytes\n");
            c.plant(r.out(name), outside);

            ::alarm(20);  // a write that blocks ends the test instead of hanging it
            const auto index = r.build();
            ::alarm(0);
            ASSERT_TRUE(index) << index.error();
            EXPECT_EQ(TempDir::read(r.out("index.json")), expected_index);
            EXPECT_EQ(TempDir::read(r.out("nl.tar.zst")), expected_pack);
            // symlink_status does not follow links, so a regular file here means the link or pipe
            // itself was replaced.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(r.out(name))));
            // A count of one shows that the hard link to outside was broken, not written through.
            EXPECT_EQ(fs::hard_link_count(r.out(name)), 1u);
            EXPECT_EQ(TempDir::read(outside), "outside bytes\n");
            // The target of the dangling link must not have been created by writing through it.
            EXPECT_FALSE(fs::exists(outside + ".new"));
        }
    }
}

TEST(BuildRelease, OutputDirectoryThatCannotBeCreated) {
    Release r;
    r.fill();
    const std::string file = r.dir.write("plain", "x");
    // A plain file as a parent part of the path makes directory creation fail.
    r.options.out_dir = file + "/out";
    EXPECT_EQ(r.build(), std::unexpected(file + "/out: Not a directory (os error 20)"));
    // A plain file at out_dir itself fails with a different error.
    r.options.out_dir = file;
    EXPECT_EQ(r.build(), std::unexpected(file + ": File exists (os error 17)"));
}

}  // namespace
}  // namespace lexora
