// The strict binding of manifest.toml and checks files to their records: what
// is accepted, every refusal's message, and the text each refusal points at.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/document_error_display.hpp"
#include "data/document_reader.hpp"
#include "toml/parser.hpp"

namespace {

using lexora::Class;
using lexora::DocumentError;
using lexora::Entry;
using lexora::Kind;

// The ten entry keys in the order the unknown-field message lists them; this is also the
// positional order, since an eight-element array reads as locale through class and the ninth and
// tenth elements as name and note.
const std::string entry_list =
    "one of `locale`, `kind`, `url`, `commit`, `sha256`, `size`, `licence`, `class`, `name`, `note`";
// Kind texts are lowercase and hyphenated, and matching is exact, so `Spelling-aff` below is
// refused as an unknown variant.
const std::string kind_list = "one of `spelling-aff`, `spelling-dic`, `hyphenation`, `licence`";
// Class texts keep their capitals, so `download-only` and `excluded` are refused.
const std::string class_list = "one of `Embeddable`, `Download-only`, `Excluded`";
// The only keys a checks file may hold; any other key is refused with this list.
const std::string checks_list = "one of `correct`, `incorrect`, `hidden`, `reason`";

const std::string url = "https://example.org/o/r/0123456789abcdef0123456789abcdef01234567/nl.aff";
const std::string commit = "0123456789abcdef0123456789abcdef01234567";
// The sha256 value is sixty-four `a` characters.
const std::string sha = std::string(64, 'a');

using Changes = std::vector<std::pair<std::string, std::string>>;

// The key = value pairs of a complete entry in declared order, joined by
// `separator`; `changes` replace a field's value (or drop the field when the
// value is empty), other keys are added at the end.
std::string entry_pairs(const Changes& changes, const std::string& separator) {
    // The eight fields every complete entry carries, in declared order, with values written as
    // TOML text including quotes. Name and note are left out, so an entry without changes has
    // neither.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"locale", "\"nl\""},        {"kind", "\"spelling-aff\""}, {"url", "\"" + url + "\""},
        {"commit", "\"" + commit + "\""}, {"sha256", "\"" + sha + "\""}, {"size", "10"},
        {"licence", "\"MIT\""},      {"class", "\"Embeddable\""},
    };
    // Each change overwrites the field with its key in place, keeping that field's position, and a
    // key not among the fields is appended. Example: {{"size","0x10"},{"name","\"N\""}} keeps size
    // sixth and adds name after class.
    for (const auto& [key, value] : changes) {
        bool found = false;
        for (auto& field : fields) {
            if (field.first == key) {
                field.second = value;
                found = true;
            }
        }
        if (!found) fields.emplace_back(key, value);
    }
    std::string out;
    for (const auto& [key, value] : fields) {
        // An empty value drops the pair, which is how a missing field is written; an empty TOML
        // string has to be passed as "\"\"" or "''".
        if (value.empty()) continue;
        // The separator goes only between pairs, so inline_entry gets no trailing comma.
        if (!out.empty()) out += separator;
        out += key + " = " + value;
    }
    return out;
}

// The trailing newline lets tables be concatenated, and lets a further header such as
// `[file.class.Excluded]` follow directly.
std::string entry_table(const Changes& changes = {}) {
    return "[[file]]\n" + entry_pairs(changes, "\n") + "\n";
}

// The same pairs as one inline table, usable as an element of `file = [...]`.
std::string inline_entry(const Changes& changes = {}) { return "{ " + entry_pairs(changes, ", ") + " }"; }

// The document's refusal, checked for its message and the text its span covers:
// the first place where `marked` stands at or after the first `after`.
struct Refusal {
    // The whole text given to the parser; the error's source_text must equal it.
    std::string document;
    std::string message;
    // The text the span must cover exactly, located by byte search in the document.
    std::string marked;
    // An anchor before `marked`, needed when that text also appears earlier: in RefusalsAtTheRoot
    // the bad url's value `1` also occurs in `zzz = 1`, so the anchor `url` moves the search past
    // it.
    std::string after = "";
};

template <class Result>
void check_refusal(const Refusal& r, const Result& result) {
    SCOPED_TRACE("document:\n" + r.document);
    // ASSERT returns from the function, so error() is read only from a failed result.
    ASSERT_FALSE(result.has_value());
    const DocumentError& error = result.error();
    EXPECT_EQ(error.message, r.message);
    // Every refusal here must carry a span, missing fields included, which the tests expect at the
    // `[[file]]` header or at the inline table.
    ASSERT_TRUE(error.span.has_value());
    ASSERT_TRUE(error.source_text.has_value());
    EXPECT_EQ(*error.source_text, r.document);
    const std::size_t from = r.document.find(r.after);
    ASSERT_NE(from, std::string::npos) << "anchor not in the document: " << r.after;
    const std::size_t at = r.document.find(r.marked, from);
    ASSERT_NE(at, std::string::npos) << "marked text not in the document: " << r.marked;
    EXPECT_EQ(error.span->start, at) << "marked: " << r.marked;
    EXPECT_EQ(error.span->end, at + r.marked.size()) << "marked: " << r.marked;
}

void expect_manifest_refusals(const std::vector<Refusal>& refusals) {
    for (const auto& r : refusals) check_refusal(r, lexora::parse_manifest(r.document));
}

void expect_checks_refusals(const std::vector<Refusal>& refusals) {
    for (const auto& r : refusals) check_refusal(r, lexora::parse_checks(r.document));
}

// On a failed parse the test records a failure with the formatted error and returns no entries, so
// a following ASSERT_EQ on the count stops the test.
std::vector<Entry> entries_of(const std::string& document) {
    auto manifest = lexora::parse_manifest(document);
    EXPECT_TRUE(manifest.has_value()) << document << "\n"
                                      << (manifest ? "" : lexora::format_document_error(manifest.error()));
    return manifest ? manifest->file : std::vector<Entry>{};
}

// Compares all ten fields one by one, so a note that is absent and a note that is an empty text
// count as different.
bool same_entry(const Entry& a, const Entry& b) {
    return a.locale == b.locale && a.kind == b.kind && a.url == b.url && a.commit == b.commit &&
           a.sha256 == b.sha256 && a.size == b.size && a.licence == b.licence && a.class_ == b.class_ &&
           a.name == b.name && a.note == b.note;
}

TEST(ManifestBinding, EmptyDocumentsGiveNoEntries) {
    // An empty text, an empty array, a comment-only text and a text with leading bytes before
    // `file = []` each read as a manifest with no entries.
    for (const std::string document : {"", "file = []\n", "# nothing\n\n", "\xEF\xBB\xBF" "file = []\n"}) {
        auto manifest = lexora::parse_manifest(document);
        ASSERT_TRUE(manifest.has_value()) << document;
        EXPECT_TRUE(manifest->file.empty());
    }
}

TEST(ManifestBinding, AnEntryTableGivesEveryField) {
    // The first entry mixes forms: a literal-quoted kind, the hex size 0x10 read as 16, and an
    // added name. The second entry replaces locale and adds note and name as empty strings.
    const auto entries = entries_of(entry_table({{"kind", "'hyphenation'"}, {"class", "\"Download-only\""},
                                                 {"size", "0x10"}, {"name", "\"Nederlands\""}}) +
                                    entry_table({{"locale", "\"de\""}, {"note", "\"\""}, {"name", "''"}}));
    ASSERT_EQ(entries.size(), 2u);
    const Entry& nl = entries[0];
    EXPECT_EQ(nl.locale, "nl");
    EXPECT_EQ(nl.kind, Kind::Hyphenation);
    EXPECT_EQ(nl.url, url);
    EXPECT_EQ(nl.commit, commit);
    EXPECT_EQ(nl.sha256, sha);
    EXPECT_EQ(nl.size, 16u);
    EXPECT_EQ(nl.licence, "MIT");
    EXPECT_EQ(nl.class_, Class::DownloadOnly);
    EXPECT_EQ(nl.name, "Nederlands");
    // No note key was written, so the note is none.
    EXPECT_EQ(nl.note, std::nullopt);
    // Present but empty is a value, not none.
    EXPECT_EQ(entries[1].locale, "de");
    EXPECT_EQ(entries[1].name, "");
    EXPECT_EQ(entries[1].note, "");
}

TEST(ManifestBinding, EnumerationTextsAndTableForms) {
    const struct {
        std::string kind, cls;
        Kind expected_kind;
        Class expected_class;
    } cases[] = {
        {"\"spelling-aff\"", "\"Embeddable\"", Kind::SpellingAff, Class::Embeddable},
        {"\"spelling-dic\"", "\"Download-only\"", Kind::SpellingDic, Class::DownloadOnly},
        {"\"licence\"", "\"Excluded\"", Kind::Licence, Class::Excluded},
        {"{ hyphenation = {} }", "{ Excluded = {} }", Kind::Hyphenation, Class::Excluded},
        {"{ licence = [] }", "{ Excluded = [] }", Kind::Licence, Class::Excluded},
    };
    for (const auto& c : cases) {
        // Each case writes kind and class in one form and expects the same enumerators: a plain
        // text, or a one-key inline table whose value is an empty table or an empty array.
        const auto entries = entries_of(entry_table({{"kind", c.kind}, {"class", c.cls}}));
        ASSERT_EQ(entries.size(), 1u) << c.kind;
        EXPECT_EQ(entries[0].kind, c.expected_kind) << c.kind;
        EXPECT_EQ(entries[0].class_, c.expected_class) << c.cls;
    }
    // A standard table under the entry also serves as the one-key form.
    const auto entries = entries_of(entry_table({{"class", ""}}) + "[file.class.Excluded]\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].class_, Class::Excluded);
}

TEST(ManifestBinding, SizeTakesEveryUnsigned64BitValue) {
    const struct {
        std::string written;
        std::uint64_t value;
    } cases[] = {
        {"0", 0},
        {"+7", 7},
        {"-0", 0},
        {"0x10", 16},
        {"0o17", 15},
        {"0b101", 5},
        {"1_000", 1000},
        {"9223372036854775808", 9223372036854775808u},
        {"18446744073709551615", 18446744073709551615u},
        {"0xffff_ffff_ffff_ffff", 18446744073709551615u},
    };
    // Signs, the 0x, 0o and 0b prefixes and underscores all read. 9223372036854775808 is one past
    // the largest signed 64-bit value, and 18446744073709551615, the largest unsigned one, is
    // written in decimal and in hex, so size is not limited to the signed range.
    for (const auto& c : cases) {
        const auto entries = entries_of(entry_table({{"size", c.written}}));
        ASSERT_EQ(entries.size(), 1u) << c.written;
        EXPECT_EQ(entries[0].size, c.value) << c.written;
    }
}

TEST(ManifestBinding, InlineAndPositionalFormsReadLikeTables) {
    // Eight positional elements, locale through class, in entry_list order.
    const std::string fields = "\"nl\", \"spelling-aff\", \"" + url + "\", \"" + commit + "\", \"" + sha +
                               "\", 10, \"MIT\", \"Embeddable\"";
    const Entry table_entry = entries_of(entry_table())[0];
    const Entry named = entries_of(entry_table({{"name", "\"Nederlands\""}, {"note", "\"why\""}}))[0];

    // The eleventh and later elements are never read, whatever they are.
    const auto entries = entries_of("file = [" + inline_entry() + ", [" + fields + "], [" + fields +
                                    ", \"Nederlands\", \"why\"], [" + fields + ", \"Nederlands\", \"why\", " +
                                    "1979-05-27, { x = 1 }, [[]], " + std::string(40, '9') + "]]\n");
    // An inline table and arrays of eight, ten and fourteen elements each give one entry; eight
    // elements leave name and note unset, like the bare table form.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(same_entry(entries[0], table_entry));
    EXPECT_TRUE(same_entry(entries[1], table_entry));
    EXPECT_TRUE(same_entry(entries[2], named));
    EXPECT_TRUE(same_entry(entries[3], named));
}

TEST(ManifestBinding, RefusalsAtTheRoot) {
    const std::string good = entry_table();
    const std::string bad = entry_table({{"url", "1"}});
    // Root keys are compared exactly, so `File` is unknown. A `[file]` standard table and a date
    // are both reported as a map where a sequence is wanted. A 40-digit value is reported as an
    // overflow rather than as a wrong type.
    expect_manifest_refusals({
        {"files = []\n", "unknown field `files`, expected `file`", "files"},
        {"File = []\n", "unknown field `File`, expected `file`", "File"},
        {"[file]\nlocale = \"nl\"\n", "invalid type: map, expected a sequence", "[file]"},
        {"file = \"nl\"\n", R"(invalid type: string "nl", expected a sequence)", "\"nl\""},
        {"file = 1979-05-27\n", "invalid type: map, expected a sequence", "1979-05-27"},
        {"file = " + std::string(40, '1') + "\n", "integer number overflowed", std::string(40, '1')},
        // Keys in byte order: zzz after file is seen only when every entry reads.
        {"zzz = 1\n" + good, "unknown field `zzz`, expected `file`", "zzz"},
        {"zzz = 1\n" + bad, "invalid type: integer `1`, expected a string", "1", "url"},
        {"aaa = 1\n" + bad, "unknown field `aaa`, expected `file`", "aaa"},
        {"\xEF\xBB\xBF" "files = []\n", "unknown field `files`, expected `file`", "files"},
    });
}

TEST(ManifestBinding, RefusalsOfEntryTables) {
    // When several fields are missing, the one named is the first in declared order, not in byte
    // order: `{}` names locale, and dropping kind and class names kind though class sorts first.
    // The two-space anchor finds the indented second header, since the first entry holds no double
    // space. An unknown key is refused even when a field is also missing, and a quoted key is
    // named without quotes while its span keeps them.
    expect_manifest_refusals({
        {"[[file]]\n", "missing field `locale`", "[[file]]"},
        {entry_table() + "  [[file]]\n", "missing field `locale`", "[[file]]", "  "},
        {"file = [{}]\n", "missing field `locale`", "{}"},
        {entry_table({{"kind", ""}, {"class", ""}}), "missing field `kind`", "[[file]]"},
        {entry_table({{"url", ""}}), "missing field `url`", "[[file]]"},
        {"file = [\n  " + inline_entry({{"url", ""}}) + ",\n]\n", "missing field `url`",
         inline_entry({{"url", ""}})},
        {entry_table({{"licence", ""}}), "missing field `licence`", "[[file]]"},
        {entry_table({{"license", "\"MIT\""}}), "unknown field `license`, expected " + entry_list, "license"},
        {entry_table({{"Locale", "\"nl\""}}), "unknown field `Locale`, expected " + entry_list, "Locale"},
        {entry_table({{"url", ""}, {"zzz", "1"}}), "unknown field `zzz`, expected " + entry_list, "zzz"},
        {entry_table({{"\"quoted key\"", "1"}}), "unknown field `quoted key`, expected " + entry_list,
         "\"quoted key\""},
        // Keys in byte order: class before size, url before zzz.
        {entry_table({{"size", "-1"}, {"class", "2"}}), "wanted string or table", "2", "class"},
        {entry_table({{"url", "false"}, {"zzz", "1"}}), "invalid type: boolean `false`, expected a string",
         "false"},
        {"file = [{ locale = \"nl\", kind = \"x\" }]\n", "unknown variant `x`, expected " + kind_list, "\"x\""},
    });
}

TEST(ManifestBinding, RefusalsOfTextFields) {
    // Dates and times are reported as a map and arrays as a sequence. Floats are shown in their
    // own form, so `-nan` prints as NaN while `-inf` keeps its sign. An overflowing integer is
    // refused as such, whichever text field it is in.
    expect_manifest_refusals({
        {entry_table({{"locale", "1979-05-27"}}), "invalid type: map, expected a string", "1979-05-27"},
        {entry_table({{"locale", "07:32:00"}}), "invalid type: map, expected a string", "07:32:00"},
        {entry_table({{"locale", "[\"nl\"]"}}), "invalid type: sequence, expected a string", "[\"nl\"]"},
        {entry_table({{"locale", "{ a = 1 }"}}), "invalid type: map, expected a string", "{ a = 1 }"},
        {entry_table({{"commit", "1.5"}}), "invalid type: floating point `1.5`, expected a string", "1.5"},
        {entry_table({{"sha256", "-nan"}}), "invalid type: floating point `NaN`, expected a string", "-nan"},
        {entry_table({{"licence", "-inf"}}), "invalid type: floating point `-inf`, expected a string", "-inf"},
        {entry_table({{"name", "1"}}), "invalid type: integer `1`, expected a string", "1", "name"},
        {entry_table({{"note", "true"}}), "invalid type: boolean `true`, expected a string", "true"},
        {entry_table({{"locale", std::string(40, '9')}}), "integer number overflowed", std::string(40, '9')},
    });
}

TEST(ManifestBinding, RefusalsOfSize) {
    // -1 is a wrong value, not a wrong type. 18446744073709551616 is 2^64, one past u64, and
    // -9223372036854775809 is one below the signed 64-bit minimum; both are named as i128. 2^128 -
    // 1 is named as u128, and forty ones exceed even that and overflow. Floats are printed
    // normalised, so 1e3 shows as 1000.0, while 1e400 overflows. A text is shown by its value
    // re-escaped, not as written.
    expect_manifest_refusals({
        {entry_table({{"size", "-1"}}), "invalid value: integer `-1`, expected u64", "-1"},
        {entry_table({{"size", "18446744073709551616"}}),
         "invalid type: integer `18446744073709551616` as i128, expected u64", "18446744073709551616"},
        {entry_table({{"size", "-9223372036854775809"}}),
         "invalid type: integer `-9223372036854775809` as i128, expected u64", "-9223372036854775809"},
        {entry_table({{"size", "340282366920938463463374607431768211455"}}),
         "invalid type: integer `340282366920938463463374607431768211455` as u128, expected u64",
         "340282366920938463463374607431768211455"},
        {entry_table({{"size", std::string(40, '1')}}), "integer number overflowed", std::string(40, '1')},
        {entry_table({{"size", "1.0"}}), "invalid type: floating point `1.0`, expected u64", "1.0"},
        {entry_table({{"size", "1e3"}}), "invalid type: floating point `1000.0`, expected u64", "1e3"},
        {entry_table({{"size", "1e400"}}), "floating-point number overflowed", "1e400"},
        {entry_table({{"size", "inf"}}), "invalid type: floating point `inf`, expected u64", "inf"},
        {entry_table({{"size", "\"100\""}}), R"(invalid type: string "100", expected u64)", "\"100\""},
        {entry_table({{"size", R"("\u00e9\u0301\t\"\\")"}}),
         "invalid type: string \"\xC3\xA9\\u{301}\\t\\\"\\\\\", expected u64", R"("\u00e9\u0301\t\"\\")"},
        {entry_table({{"size", "1979-05-27T07:32:00Z"}}), "invalid type: map, expected u64",
         "1979-05-27T07:32:00Z"},
        {entry_table({{"size", "[]"}}), "invalid type: sequence, expected u64", "[]"},
    });
}

TEST(ManifestBinding, RefusalsOfEnumerations) {
    // Only a text or a table names a variant. An integer, boolean, date or array is refused as
    // neither, and so is a 40-digit integer, with no overflow, while 1e400 still overflows. A
    // table must hold exactly one key, matched with case, whose value is an empty table or an
    // empty array; any other value type is named in the message. A bare `[file.class]` header
    // counts as an empty table, and `[file.class.Excluded]` with a key under it counts as a
    // non-empty one.
    const std::string big = std::string(40, '7');
    expect_manifest_refusals({
        {entry_table({{"kind", "\"Spelling-aff\""}}), "unknown variant `Spelling-aff`, expected " + kind_list,
         "\"Spelling-aff\""},
        {entry_table({{"class", "\"download-only\""}}),
         "unknown variant `download-only`, expected " + class_list, "\"download-only\""},
        {entry_table({{"class", "2"}}), "wanted string or table", "2", "class"},
        {entry_table({{"class", big}}), "wanted string or table", big},
        {entry_table({{"class", "1e400"}}), "floating-point number overflowed", "1e400"},
        {entry_table({{"class", "true"}}), "wanted string or table", "true"},
        {entry_table({{"class", "1979-05-27"}}), "wanted string or table", "1979-05-27"},
        {entry_table({{"class", "[\"Excluded\"]"}}), "wanted string or table", "[\"Excluded\"]"},
        {entry_table({{"class", "{}"}}), "wanted exactly 1 element, found 0 elements", "{}"},
        {entry_table({{"class", "{ Excluded = {}, Embeddable = {} }"}}),
         "wanted exactly 1 element, more than 1 element", "{ Excluded = {}, Embeddable = {} }"},
        {entry_table({{"class", "{ Nope = 1 }"}}), "unknown variant `Nope`, expected " + class_list, "Nope"},
        {entry_table({{"kind", "{ \"Licence\" = {} }"}}), "unknown variant `Licence`, expected " + kind_list,
         "\"Licence\""},
        {entry_table({{"class", "{ Excluded = 1 }"}}), "expected table, found integer", "1", "Excluded"},
        {entry_table({{"class", "{ Excluded = " + big + " }"}}), "expected table, found integer", big},
        {entry_table({{"class", "{ Excluded = 'x' }"}}), "expected table, found string", "'x'"},
        {entry_table({{"class", "{ Excluded = 0.5 }"}}), "expected table, found float", "0.5"},
        {entry_table({{"class", "{ Excluded = false }"}}), "expected table, found boolean", "false"},
        {entry_table({{"class", "{ Excluded = 1979-05-27 }"}}), "expected table, found datetime", "1979-05-27"},
        {entry_table({{"class", "{ Excluded = [1] }"}}), "expected empty array", "[1]"},
        {entry_table({{"class", "{ Excluded = { a = 1 } }"}}), "expected empty table", "{ a = 1 }"},
        {entry_table({{"class", ""}}) + "[file.class]\n", "wanted exactly 1 element, found 0 elements",
         "[file.class]"},
        {entry_table({{"class", ""}}) + "[file.class.Excluded]\nx = 1\n", "expected empty table",
         "[file.class.Excluded]"},
    });
}

TEST(ManifestBinding, RefusalsOfFileElements) {
    // Seven elements: each positional field up to licence, with short texts for url, commit and
    // sha256.
    const std::string seven = "\"nl\", \"spelling-aff\", \"u\", \"c\", \"s\", 10, \"MIT\"";
    const std::string big = std::string(40, '4');
    // A scalar element is refused as not an Entry, except that a date is read as a table holding
    // one unknown key. Positional elements are bound in order as they are reached, so `["nl",
    // "nope"]` fails on its kind and `[[1]]` on its locale. A list that is too short is refused by
    // its length only when every element it has passes.
    expect_manifest_refusals({
        {"file = [\"de\"]\n", R"(invalid type: string "de", expected struct Entry)", "\"de\""},
        {"file = [5]\n", "invalid type: integer `5`, expected struct Entry", "5"},
        {"file = [true]\n", "invalid type: boolean `true`, expected struct Entry", "true"},
        {"file = [2.5]\n", "invalid type: floating point `2.5`, expected struct Entry", "2.5"},
        {"file = [" + big + "]\n", "integer number overflowed", big},
        {"file = [1e400]\n", "floating-point number overflowed", "1e400"},
        {"file = [1979-05-27]\n", "unknown field `$__toml_private_datetime`, expected " + entry_list,
         "1979-05-27"},
        {"file = [[]]\n", "invalid length 0, expected struct Entry with 10 elements", "[]"},
        {"file = [[" + seven + "]]\n", "invalid length 7, expected struct Entry with 10 elements",
         "[" + seven + "]"},
        {"file = [[\"nl\", \"nope\"]]\n", "unknown variant `nope`, expected " + kind_list, "\"nope\""},
        {"file = [[" + seven + ", \"excluded\"]]\n", "unknown variant `excluded`, expected " + class_list,
         "\"excluded\""},
        {"file = [[" + seven + ", {}]]\n", "wanted exactly 1 element, found 0 elements", "{}"},
        {"file = [[" + seven + ", { Excluded = 3 }]]\n", "expected table, found integer", "3"},
        {"file = [[\"nl\", \"spelling-aff\", \"u\", \"c\", \"s\", \"10\"]]\n",
         R"(invalid type: string "10", expected u64)", "\"10\""},
        {"file = [[1]]\n", "invalid type: integer `1`, expected a string", "1"},
        {"file = [[" + seven + ", \"Excluded\", 9]]\n", "invalid type: integer `9`, expected a string", "9"},
        {"file = [[" + seven + ", \"Excluded\", \"n\", []]]\n", "invalid type: sequence, expected a string",
         "[]", "\"n\""},
        // The first element that fails ends the list.
        {"file = [{ locale = \"nl\" }, \"de\"]\n", "missing field `kind`", "{ locale = \"nl\" }"},
    });
}

TEST(ChecksBinding, DefaultsAndValues) {
    // With no keys, both lists are empty, hidden is false and reason is none.
    auto empty = lexora::parse_checks("");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->correct.empty());
    EXPECT_TRUE(empty->incorrect.empty());
    EXPECT_FALSE(empty->hidden);
    EXPECT_EQ(empty->reason, std::nullopt);

    // A present but empty reason is a value, correct keeps its written order, and basic, literal
    // and multi-line texts all read.
    auto full = lexora::parse_checks(
        "reason = ''\nhidden = true\ncorrect = [\"b\", 'a', \"\"\"c\"\"\"]\nincorrect = []\n");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->correct, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(full->incorrect.empty());
    EXPECT_TRUE(full->hidden);
    EXPECT_EQ(full->reason, "");
}

TEST(ChecksBinding, Refusals) {
    // Keys are bound in byte order: correct before hide, reason before zzz, correct before hidden,
    // so the first refusal in that order is the one reported. A `[reason]` table is a map where a
    // string is wanted.
    expect_checks_refusals({
        {"hide = true\ncorrect = []\n", "unknown field `hide`, expected " + checks_list, "hide"},
        {"hidden = \"true\"\n", R"(invalid type: string "true", expected a boolean)", "\"true\""},
        {"hidden = 1\n", "invalid type: integer `1`, expected a boolean", "1"},
        {"hidden = " + std::string(40, '2') + "\n", "integer number overflowed", std::string(40, '2')},
        {"correct = \"word\"\n", R"(invalid type: string "word", expected a sequence)", "\"word\""},
        {"incorrect = { a = 1 }\n", "invalid type: map, expected a sequence", "{ a = 1 }"},
        {"correct = [\"a\", 1, true]\n", "invalid type: integer `1`, expected a string", "1"},
        {"correct = [[\"a\"]]\n", "invalid type: sequence, expected a string", "[\"a\"]"},
        {"reason = 1\nzzz = 2\n", "invalid type: integer `1`, expected a string", "1"},
        {"[reason]\n", "invalid type: map, expected a string", "[reason]"},
        {"correct = [\"a\"]\nhidden = 7\n", "invalid type: integer `7`, expected a boolean", "7"},
    });
}

TEST(DocumentReading, SyntaxErrorsCarryTheTextAndNeverReachTheBinding) {
    // The binding would refuse the unknown key first; the syntax error wins.
    const std::string document = "aaa = 1\nfile = []\nfile = []\n";
    const auto manifest = lexora::parse_manifest(document);
    ASSERT_FALSE(manifest.has_value());
    // The parser refuses the second `file` before any binding runs.
    EXPECT_EQ(manifest.error().message, "duplicate key");
    EXPECT_EQ(manifest.error().source_text, document);
    // A syntax error is shown with the same located heading as binding errors.
    EXPECT_TRUE(lexora::format_document_error(manifest.error()).starts_with("TOML parse error at line "));

    // A key with no value is a syntax error, and the refusal still carries the text it was given.
    const auto checks = lexora::parse_checks("hidden = \n");
    ASSERT_FALSE(checks.has_value());
    EXPECT_EQ(checks.error().source_text, "hidden = \n");
}

TEST(DocumentReading, LocatedDisplaysOfBindingErrors) {
    // Line and column count from 1, the column from the start of its line: the opening quote of
    // "de" is the ninth character, and the carets cover the span's width. A missing field is
    // placed at its header, which here is indented two places and follows a comment line.
    const struct {
        std::string document;
        std::string display;
    } cases[] = {
        {"file = [\"de\"]\n",
         "TOML parse error at line 1, column 9\n"
         "  |\n"
         "1 | file = [\"de\"]\n"
         "  |         ^^^^\n"
         "invalid type: string \"de\", expected struct Entry\n"},
        {"file = [\n  1979-05-27,\n]\n",
         "TOML parse error at line 2, column 3\n"
         "  |\n"
         "2 |   1979-05-27,\n"
         "  |   ^^^^^^^^^^\n"
         "unknown field `$__toml_private_datetime`, expected " +
             entry_list + "\n"},
        {"# entries\n  [[file]]\nlocale = \"nl\"\n",
         "TOML parse error at line 2, column 3\n"
         "  |\n"
         "2 |   [[file]]\n"
         "  |   ^^^^^^^^\n"
         "missing field `kind`\n"},
    };
    for (const auto& c : cases) {
        const auto manifest = lexora::parse_manifest(c.document);
        ASSERT_FALSE(manifest.has_value()) << c.document;
        EXPECT_EQ(lexora::format_document_error(manifest.error()), c.display);
    }
}

}  // namespace

namespace {

using lexora::DocumentError;
using lexora::Manifest;

// The manifest's [[file]] tables are bound while the text is read; the result must be what binding
// the whole tree afterwards gives, error for error.
TEST(ManifestBinding, BindingWhileReadingGivesWhatBindingTheWholeTreeGives) {
    const std::string good = entry_table();
    const std::string second = entry_table({{"locale", "\"fr\""}, {"name", "\"Français\""}});
    // The cases put subtables and other tables between or after [[file]] elements, include several
    // failing entries, unknown keys on either side of `file` in byte order, a key with no value,
    // and `[file]` or `[[file]]` headers after an array; each must end the same way on both paths.
    const std::string documents[] = {
        good + second + good,
        good + "[file.sub]\nx = 1\n" + second,
        good + "[other]\nx = 1\n[file.extra]\ny = 2\n",
        good + "[[other]]\n[[file]]\n" + entry_pairs({}, "\n") + "\n",
        good + entry_table({{"size", "-1"}}) + entry_table({{"url", "1"}}),
        good + second + "zzz = 1\n",
        "aaa = 1\n" + good + entry_table({{"url", "1"}}),
        "zzz = 1\n" + good + entry_table({{"url", "1"}}),
        good + "[[file.inner]]\nx = 1\n" + second,
        good + second + "[[file]]\nlocale = \n",
        good + "[file]\n",
        "file = [" + inline_entry() + "]\n" + "[[file]]\n",
        "[[file]]\n",
        "",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE("document:\n" + document);
        // Read in one pass, with each [[file]] element bound as it completes.
        const auto streamed = lexora::parse_manifest(document);
        // The reference path: the whole tree is parsed first, then bound.
        const auto root = lexora::toml::parse(document);
        // A parse failure is wrapped with the document as its text, so that both paths compare as
        // DocumentError values.
        const auto whole = root ? lexora::read_manifest(*root)
                                : std::expected<Manifest, DocumentError>(std::unexpected(DocumentError{
                                      root.error().message, root.error().span, document}));
        // Both paths must agree on success. On failure the message and the span must match, so the
        // streamed path may neither report a different element's error nor place it elsewhere.
        ASSERT_EQ(streamed.has_value(), whole.has_value());
        if (!whole) {
            EXPECT_EQ(streamed.error().message, whole.error().message);
            EXPECT_EQ(streamed.error().span, whole.error().span);
            continue;
        }
        // On success the entries must match one for one, in order.
        ASSERT_EQ(streamed->file.size(), whole->file.size());
        for (std::size_t i = 0; i < whole->file.size(); ++i) {
            EXPECT_TRUE(same_entry(streamed->file[i], whole->file[i])) << i;
        }
    }
}

}  // namespace
