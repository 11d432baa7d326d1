// `build` through the tool: a language-data tree that passes its checks, upstream files already in a
// cache (--no-download), and what lands in --out and on the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/usage.hpp"
#include "fetch/sha256_hex.hpp"
#include "tests/e2e_support.hpp"
#include "tests/shell.hpp"
#include "tests/temp_dir.hpp"

namespace lexora {
namespace {

namespace fs = std::filesystem;
using tests::TempDir;

const std::string commit = "0123456789abcdef0123456789abcdef01234567";
const std::string raw_base = "https://raw.githubusercontent.com/LibreOffice/dictionaries/" + commit + "/";
const std::string tree_base = "https://github.com/LibreOffice/dictionaries/tree/" + commit + "/";
const std::string default_base_url = "https://github.com/lexora-project/lexora/releases/download/r1/";
const std::string usage(usage_text);

std::string line(const std::string& key, const std::string& value) { return key + " = \"" + value + "\"\n"; }

// What the index says of a pack, apart from the pack's digest and size; `name` as JSON writes it.
struct PackFacts {
    std::string locale, name, licence, class_;
    bool spelling, hyphenation;
    std::string source_dir;
};
const PackFacts de_facts{"de", "Deutsch", "GPL-3.0-only", "Download-only", false, true, "de"};
const PackFacts nl_facts{"nl", "Nederlands", "MIT", "Embeddable", true, false, "nl_NL"};

// The language-data tree of the scratch workspace, with every upstream file in a cache.
class Tree {
public:
    // Published: de (hyphenation, Download-only) and nl (spelling, Embeddable). Not published: ca and
    // pt (hidden) and fr (Excluded through its licence entry). Listed out of order.
    Tree() {
        add("nl", "spelling-aff", "nl_NL/nl_NL.aff", "MIT", "Embeddable", "name = \"Nederlands\"\n");
        add("pt", "hyphenation", "pt_BR/hyph_pt_BR.dic", "MIT", "Embeddable", "name = \"Português\"\n");
        add("de", "hyphenation", "de/hyph_de_DE.dic", "GPL-3.0-only", "Download-only", "name = \"Deutsch\"\n");
        add("nl", "spelling-dic", "nl_NL/nl_NL.dic", "MIT", "Embeddable");
        add("fr", "hyphenation", "fr_FR/hyph_fr.dic", "MIT", "Embeddable", "name = \"Français\"\n");
        add("de", "licence", "de/COPYING", "GPL-3.0-only", "Download-only");
        add("ca", "hyphenation", "ca/hyph_ca.dic", "MIT", "Embeddable", "name = \"Català\"\n");
        add("nl", "licence", "nl_NL/README.txt", "MIT", "Embeddable");
        add("fr", "licence", "fr_FR/COPYING", "CC-BY-NC-SA-4.0", "Excluded");
        add("ca", "licence", "ca/COPYING", "MIT", "Embeddable");
        add("pt", "licence", "pt_BR/COPYING", "MIT", "Embeddable");
        ws.write("checks/nl.toml",
                 "correct = [\"a\", \"b\", \"c\", \"d\", \"e\"]\nincorrect = [\"f\", \"g\", \"h\"]\n");
        ws.write("checks/ca.toml", "hidden = true\nreason = \"patterns under review\"\n");
        ws.write("checks/pt.toml", "hidden = true\nreason = \"patterns under review\"\n");
        ws.write("licences/MIT.txt", "MIT License\n");
        ws.write("licences/GPL-3.0-only.txt", "GNU GENERAL PUBLIC LICENSE\n");
    }

    // Keeps the entries of these locales only.
    void keep_only(const std::vector<std::string>& locales) {
        std::string kept;
        for (const auto& [locale, table] : tables) {
            if (std::find(locales.begin(), locales.end(), locale) != locales.end()) kept += table;
        }
        manifest = kept;
    }

    // Writes manifest.toml, then runs `build` with these options after the usual ones.
    e2e::RunResult build(const std::vector<std::string>& extra = {}, const std::string& out_arg = "") {
        ws.write("manifest.toml", manifest);
        std::vector<std::string> args = {"build",     "--cache", cache,        "--out", out_arg.empty() ? out : out_arg,
                                         "--release", "r1",      "--version", "v1",  "--no-download"};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2e::run(args);
    }

    std::string pack(const std::string& locale) const { return TempDir::read(out + "/" + locale + ".tar.zst"); }

    // index.json as it must be for these packs, their digests and sizes taken from the files in --out.
    std::string expected_index(const std::vector<PackFacts>& packs,
                               const std::string& base_url = default_base_url) const {
        std::string text = "{\n  \"format\": 1,\n  \"release\": \"r1\",\n  \"packs\": [\n";
        for (std::size_t i = 0; i < packs.size(); ++i) {
            const PackFacts& p = packs[i];
            const std::string bytes = pack(p.locale);
            text += "    {\n";
            text += "      \"locale\": \"" + p.locale + "\",\n";
            text += "      \"name\": \"" + p.name + "\",\n";
            text += "      \"version\": \"v1\",\n";
            text += "      \"url\": \"" + base_url + p.locale + ".tar.zst\",\n";
            text += "      \"sha256\": \"" + sha256_hex(bytes) + "\",\n";
            text += "      \"size\": " + std::to_string(bytes.size()) + ",\n";
            text += "      \"licence\": \"" + p.licence + "\",\n";
            text += "      \"class\": \"" + p.class_ + "\",\n";
            text += std::string("      \"spelling\": ") + (p.spelling ? "true" : "false") + ",\n";
            text += std::string("      \"hyphenation\": ") + (p.hyphenation ? "true" : "false") + ",\n";
            text += "      \"source\": \"" + tree_base + p.source_dir + "\"\n";
            text += i + 1 < packs.size() ? "    },\n" : "    }\n";
        }
        return text + "  ]\n}\n";
    }

    // The console line of a pack written to --out.
    std::string pack_line(const std::string& locale, const std::string& cls) const {
        return locale + " " + std::to_string(pack(locale).size()) + " bytes " + cls + "\n";
    }

    // Every file in --out by name, with its bytes.
    std::map<std::string, std::string> written() const {
        std::map<std::string, std::string> files;
        for (const auto& item : fs::directory_iterator(out)) {
            files[item.path().filename().string()] = TempDir::read(item.path());
        }
        return files;
    }
    std::vector<std::string> written_names() const {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : written()) names.push_back(name);
        return names;
    }

    e2e::Workspace ws;
    TempDir dir{"lexora-build-e2e"};
    std::string cache = dir.make_dir("cache");
    std::string out = dir / "out";
    std::string manifest;
    std::vector<std::pair<std::string, std::string>> tables;  // locale, [[file]] table
    std::map<std::string, std::string> urls;                  // upstream path -> url
    std::map<std::string, std::string> digests;               // upstream path -> sha256

private:
    // One entry pinning generated bytes, which go into the cache under their digest.
    void add(const std::string& locale, const std::string& kind, const std::string& path, const std::string& licence,
             const std::string& cls, const std::string& extra = "") {
        const std::string content = "upstream " + path + "\n";
        const std::string digest = sha256_hex(content);
        dir.write("cache/" + digest, content);
        urls[path] = raw_base + path;
        digests[path] = digest;
        const std::string table = "[[file]]\n" + line("locale", locale) + line("kind", kind) +
                                  line("url", raw_base + path) + line("commit", commit) + line("sha256", digest) +
                                  "size = " + std::to_string(content.size()) + "\n" + line("licence", licence) +
                                  line("class", cls) + extra + "\n";
        tables.emplace_back(locale, table);
        manifest += table;
    }
};

void overwrite(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs a shell command; its output, with a failure mark when it does not exit with 0.
std::string shell(const std::string& command) {
    const tests::ShellResult result = tests::run_shell(command);
    return result.status == 0 ? result.output : result.output + "<exit status " + std::to_string(result.status) + ">";
}

std::string members_of(const std::string& pack_path) {
    return shell("zstd -q -dc '" + pack_path + "' | tar -tf -");
}

std::string member_of(const std::string& pack_path, const std::string& member) {
    return shell("zstd -q -dc '" + pack_path + "' | tar -xOf - '" + member + "'");
}

TEST(BuildCommand, WritesThePublishedPacksAndTheIndex) {
    Tree tree;
    const auto r = tree.build();
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(tree.written_names(), (std::vector<std::string>{"de.tar.zst", "index.json", "nl.tar.zst"}));
    EXPECT_EQ(r.out, tree.pack_line("de", "Download-only") + tree.pack_line("nl", "Embeddable") +
                         "2 packs and index.json in " + tree.out + "\n");

    const std::string index = TempDir::read(tree.out + "/index.json");
    EXPECT_EQ(index, tree.expected_index({de_facts, nl_facts}));
    // The digest and size in each record are those of the file beside it.
    for (const std::string locale : {"de", "nl"}) {
        const std::string pack = tree.pack(locale);
        EXPECT_NE(index.find("\"sha256\": \"" + sha256_hex(pack) + "\",\n      \"size\": " +
                             std::to_string(pack.size()) + ","),
                  std::string::npos)
            << locale;
    }

    EXPECT_EQ(members_of(tree.out + "/de.tar.zst"),
              "LICENCES/COPYING\nLICENCES/GPL-3.0-only.txt\nhyphenation.pat\npack.toml\n");
    EXPECT_EQ(members_of(tree.out + "/nl.tar.zst"),
              "LICENCES/MIT.txt\nLICENCES/README.txt\npack.toml\nspelling.aff\nspelling.dic\n");
    EXPECT_EQ(member_of(tree.out + "/de.tar.zst", "hyphenation.pat"), "upstream de/hyph_de_DE.dic\n");
    EXPECT_EQ(member_of(tree.out + "/nl.tar.zst", "spelling.dic"), "upstream nl_NL/nl_NL.dic\n");
}

TEST(BuildCommand, SecondRunRewritesTheSameBytes) {
    Tree tree;
    const auto first = tree.build();
    ASSERT_EQ(first.status, 0) << first.err;
    const auto files = tree.written();
    // Longer leftovers show that each file is rewritten whole, not overwritten in place.
    for (const auto& [name, bytes] : files) overwrite(tree.out + "/" + name, bytes + "leftover");

    const auto second = tree.build();
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(tree.written(), files);
}

// Which names --only refuses, and what a build stops at, are build_release's tests; here the whole
// program on one refused name. An empty value is one empty name, not the absence of --only.
TEST(BuildCommand, OnlyWithAnEmptyNameWritesNothing) {
    Tree tree;
    const auto r = tree.build({"--only", ""});
    EXPECT_EQ(r.err, "lexora-bundlix: : no such locale in the manifest\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(tree.out));
}

TEST(BuildCommand, FailingChecksWriteNothing) {
    Tree tree;
    tree.ws.remove("checks/nl.toml");
    tree.ws.remove("licences/GPL-3.0-only.txt");
    const auto r = tree.build();
    EXPECT_EQ(r.err,
              "lexora-bundlix: de: no full text of GPL-3.0-only (language-data/licences/GPL-3.0-only.txt, or a "
              "licence entry naming a LicenseRef)\n"
              "nl: no language-data/checks/nl.toml\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(tree.out));
}

TEST(BuildCommand, OptionsAreReadBeforeTheChecks) {
    Tree tree;
    tree.ws.remove("checks/nl.toml");
    tree.ws.write("manifest.toml", tree.manifest);
    const auto r = e2e::run({"build", "--cache", tree.cache, "--out", tree.out, "--release", "r1", "--no-download"});
    EXPECT_EQ(r.err, "lexora-bundlix: --version is required\n" + usage + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(tree.out));
}

TEST(BuildCommand, NothingPublishedWritesTheFiveLineIndex) {
    Tree tree;
    tree.keep_only({"ca", "fr", "pt"});
    tree.ws.remove("checks/nl.toml");
    const auto r = tree.build({}, tree.out + "/");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 packs and index.json in " + tree.out + "/\n");
    ASSERT_EQ(tree.written_names(), (std::vector<std::string>{"index.json"}));
    EXPECT_EQ(TempDir::read(tree.out + "/index.json"),
              "{\n"
              "  \"format\": 1,\n"
              "  \"release\": \"r1\",\n"
              "  \"packs\": []\n"
              "}\n");
}

TEST(BuildCommand, MissingCacheFileKeepsEarlierPacksAndIndex) {
    Tree tree;
    ASSERT_EQ(tree.build().status, 0);
    const auto earlier = tree.written();
    fs::remove(tree.out + "/de.tar.zst");
    fs::remove(tree.cache + "/" + tree.digests["nl_NL/nl_NL.dic"]);

    const auto r = tree.build();
    EXPECT_EQ(r.err, "lexora-bundlix: " + tree.urls["nl_NL/nl_NL.dic"] + ": not in " + tree.cache +
                         " (run `lexora-bundlix fetch`)\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
    // de was written again before nl failed; nl's pack and the index are the first run's.
    EXPECT_EQ(tree.written(), earlier);
}

TEST(BuildCommand, BaseUrlGetsOneSlashBeforeTheFileName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "/"},
        {"https://cdn.example/r1", "https://cdn.example/r1/"},
        {"https://cdn.example/r1/", "https://cdn.example/r1/"},
    };
    for (const auto& [given, base] : cases) {
        Tree tree;
        const auto r = tree.build({"--base-url", given});
        EXPECT_EQ(r.status, 0) << given << r.err;
        EXPECT_EQ(TempDir::read(tree.out + "/index.json"), tree.expected_index({de_facts, nl_facts}, base)) << given;
    }
}

TEST(BuildCommand, DisplayNamesAreEscapedInTheIndex) {
    Tree tree;
    // TOML escapes for a quote, a backslash, tab, line feed, ESC and DEL; "/" and é as they are.
    const std::string toml_name = R"(name = "D\"e\\u\tt\ns\u001Bc\u007Fh/é")";
    const std::string plain = "name = \"Deutsch\"\n";
    tree.manifest.replace(tree.manifest.find(plain), plain.size(), toml_name + "\n");
    const auto r = tree.build();
    ASSERT_EQ(r.status, 0) << r.err;
    PackFacts de = de_facts;
    de.name = "D\\\"e\\\\u\\tt\\ns\\u001bc\x7fh/é";
    EXPECT_EQ(TempDir::read(tree.out + "/index.json"), tree.expected_index({de, nl_facts}));
}

}  // namespace
}  // namespace lexora
