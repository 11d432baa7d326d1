#include "data/record_bindings.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "data/value_description.hpp"

namespace lexora {

namespace {

template <class T>
using Result = std::expected<T, DocumentError>;

// The fields of the records, in declared order.
enum class ManifestField { File };
enum class EntryField { Locale, Kind, Url, Commit, Sha256, Size, Licence, Class, Name, Note };
enum class ChecksField { Correct, Incorrect, Hidden, Reason };

constexpr std::array<std::string_view, 1> manifest_fields = {"file"};
constexpr std::array<std::string_view, 10> entry_fields = {
    "locale", "kind", "url", "commit", "sha256", "size", "licence", "class", "name", "note"};
constexpr std::array<std::string_view, 4> checks_fields = {"correct", "incorrect", "hidden", "reason"};
// The written forms of the enumerations, in declared order.
const std::array<std::string_view, 4> kind_texts = {
    kind_text(Kind::SpellingAff), kind_text(Kind::SpellingDic), kind_text(Kind::Hyphenation),
    kind_text(Kind::Licence)};
const std::array<std::string_view, 3> class_texts = {
    class_text(Class::Embeddable), class_text(Class::DownloadOnly), class_text(Class::Excluded)};

// Where a record is expected, a date-time reads as a table with this one key.
constexpr std::string_view datetime_key = "$__toml_private_datetime";
constexpr std::size_t required_entry_fields = 8;  // locale through class

DocumentError error(std::string message) {
    return DocumentError{std::move(message), std::nullopt, std::nullopt};
}

// An error that has no place yet gets the given one.
DocumentError placed(DocumentError err, toml::Span span) {
    if (!err.span) err.span = span;
    return err;
}

// "`a`" for one name, "one of `a`, `b`, `c`" for more.
template <std::size_t N>
std::string name_list(const std::array<std::string_view, N>& names) {
    std::string out = N == 1 ? "" : "one of ";
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += ", ";
        out += '`';
        out += names[i];
        out += '`';
    }
    return out;
}

// "unknown field `x`, expected ..." or "unknown variant `x`, expected ...", without a span.
template <std::size_t N>
DocumentError unknown(std::string_view what, std::string_view name, const std::array<std::string_view, N>& names) {
    return error("unknown " + std::string(what) + " `" + std::string(name) + "`, expected " + name_list(names));
}

// The field or enumeration value at the position of `name` in `names` (compared byte for byte),
// or the unknown-name error.
template <class T, std::size_t N>
Result<T> named(std::string_view what, std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<T>(i);
    }
    return std::unexpected(unknown(what, name, names));
}

// "invalid type: {description}, expected {expected}", or the overflow refusal
// of an integer that cannot even be offered.
DocumentError invalid_type(const toml::Value& value, std::string_view expected) {
    const auto description = describe_value(value);
    if (!description) return error(description.error());
    return error("invalid type: " + *description + ", expected " + std::string(expected));
}

// A text, moved out of the tree.
Result<std::string> read_text(toml::Value& value) {
    if (auto* s = std::get_if<std::string>(&value.data)) return std::move(*s);
    return std::unexpected(placed(invalid_type(value, "a string"), value.span));
}

// An integer from 0 to the largest u64; a negative one that fits i64 is an invalid value, one that
// needs 128 bits an invalid type.
Result<std::uint64_t> read_u64(const toml::Value& value) {
    const auto* integer = value.integer();
    if (!integer) return std::unexpected(placed(invalid_type(value, "u64"), value.span));
    const auto offered = offer_integer(*integer);
    if (!offered) return std::unexpected(placed(error(std::string(integer_overflow_message)), value.span));
    switch (offered->width) {
        case OfferedInteger::Width::I64:
            if (offered->negative) {
                return std::unexpected(placed(
                    error("invalid value: integer `" + integer_decimal(*offered) + "`, expected u64"),
                    value.span));
            }
            return static_cast<std::uint64_t>(offered->magnitude);
        case OfferedInteger::Width::U64: return static_cast<std::uint64_t>(offered->magnitude);
        case OfferedInteger::Width::I128:
        case OfferedInteger::Width::U128: break;
    }
    return std::unexpected(placed(invalid_type(value, "u64"), value.span));
}

Result<bool> read_bool(const toml::Value& value) {
    if (const auto* b = value.boolean()) return *b;
    return std::unexpected(placed(invalid_type(value, "a boolean"), value.span));
}

// An array of texts, each moved out of the tree.
Result<std::vector<std::string>> read_text_list(toml::Value& value) {
    auto* array = std::get_if<toml::Array>(&value.data);
    if (!array) return std::unexpected(placed(invalid_type(value, "a sequence"), value.span));
    std::vector<std::string> list;
    list.reserve(array->items.size());
    for (auto& item : array->items) {
        auto text = read_text(item);
        if (!text) return std::unexpected(placed(std::move(text.error()), value.span));
        list.push_back(std::move(*text));
    }
    return list;
}

// The kind of a value as the refusal of an enumeration's one-key table names it, when an empty
// table was expected under the key.
std::string_view value_kind(const toml::Value& value) {
    switch (value.type()) {
        case toml::Value::Type::String: return "string";
        case toml::Value::Type::Integer: return "integer";
        case toml::Value::Type::Float: return "float";
        case toml::Value::Type::Boolean: return "boolean";
        case toml::Value::Type::DateTime: return "datetime";
        case toml::Value::Type::Array: return "array";
        case toml::Value::Type::Table: return "table";
    }
    return "table";
}

// The one-key table form of an enumeration ({ Excluded = {} }): exactly one key, naming a value,
// that holds an empty table or an empty array.
template <class T, std::size_t N>
Result<T> read_enum_table(const toml::Table& table, const std::array<std::string_view, N>& texts) {
    if (table.entries.empty()) return std::unexpected(error("wanted exactly 1 element, found 0 elements"));
    if (table.entries.size() > 1) {
        return std::unexpected(error("wanted exactly 1 element, more than 1 element"));
    }
    const toml::TableEntry& only = table.entries.front();
    Result<T> result = named<T>("variant", only.key, texts);
    if (!result) return std::unexpected(placed(std::move(result.error()), only.key_span));
    const toml::Value& inner = only.value;
    if (const auto* t = inner.table()) {
        if (!t->entries.empty()) return std::unexpected(placed(error("expected empty table"), inner.span));
    } else if (const auto* a = inner.array()) {
        if (!a->items.empty()) return std::unexpected(placed(error("expected empty array"), inner.span));
    } else {
        return std::unexpected(
            placed(error("expected table, found " + std::string(value_kind(inner))), inner.span));
    }
    return result;
}

// An enumeration, written as the text of a value or in the one-key table form; anything else is
// refused.
template <class T, std::size_t N>
Result<T> read_enum(const toml::Value& value, const std::array<std::string_view, N>& texts) {
    Result<T> result = [&]() -> Result<T> {
        if (const auto* s = value.string()) return named<T>("variant", *s, texts);
        if (const auto* t = value.table()) return read_enum_table<T>(*t, texts);
        return std::unexpected(error("wanted string or table"));
    }();
    if (!result) return std::unexpected(placed(std::move(result.error()), value.span));
    return result;
}

// The fields of an Entry as they are read, before the missing ones are looked for.
struct EntryFields {
    std::optional<std::string> locale;
    std::optional<Kind> kind;
    std::optional<std::string> url;
    std::optional<std::string> commit;
    std::optional<std::string> sha256;
    std::optional<std::uint64_t> size;
    std::optional<std::string> licence;
    std::optional<Class> class_;
    std::optional<std::string> name;
    std::optional<std::string> note;
};

template <class T>
std::optional<DocumentError> store(std::optional<T>& field, Result<T> read) {
    if (!read) return std::move(read.error());
    field = std::move(*read);
    return std::nullopt;
}

// Reads one field's value as the field's type.
std::optional<DocumentError> read_entry_field(EntryFields& fields, EntryField field, toml::Value& value) {
    switch (field) {
        case EntryField::Locale: return store(fields.locale, read_text(value));
        case EntryField::Kind: return store(fields.kind, read_enum<Kind>(value, kind_texts));
        case EntryField::Url: return store(fields.url, read_text(value));
        case EntryField::Commit: return store(fields.commit, read_text(value));
        case EntryField::Sha256: return store(fields.sha256, read_text(value));
        case EntryField::Size: return store(fields.size, read_u64(value));
        case EntryField::Licence: return store(fields.licence, read_text(value));
        case EntryField::Class: return store(fields.class_, read_enum<Class>(value, class_texts));
        case EntryField::Name: return store(fields.name, read_text(value));
        case EntryField::Note: return store(fields.note, read_text(value));
    }
    return std::nullopt;
}

DocumentError missing_field(EntryField field) {
    return error("missing field `" + std::string(entry_fields[static_cast<std::size_t>(field)]) + "`");
}

// The required fields are all set, or the first missing one in declared order.
Result<Entry> finish_entry(EntryFields& f) {
    if (!f.locale) return std::unexpected(missing_field(EntryField::Locale));
    if (!f.kind) return std::unexpected(missing_field(EntryField::Kind));
    if (!f.url) return std::unexpected(missing_field(EntryField::Url));
    if (!f.commit) return std::unexpected(missing_field(EntryField::Commit));
    if (!f.sha256) return std::unexpected(missing_field(EntryField::Sha256));
    if (!f.size) return std::unexpected(missing_field(EntryField::Size));
    if (!f.licence) return std::unexpected(missing_field(EntryField::Licence));
    if (!f.class_) return std::unexpected(missing_field(EntryField::Class));
    Entry entry;
    entry.locale = std::move(*f.locale);
    entry.kind = *f.kind;
    entry.url = std::move(*f.url);
    entry.commit = std::move(*f.commit);
    entry.sha256 = std::move(*f.sha256);
    entry.size = *f.size;
    entry.licence = std::move(*f.licence);
    entry.class_ = *f.class_;
    entry.name = std::move(f.name);
    entry.note = std::move(f.note);
    return entry;
}

Result<Entry> read_entry_table(toml::Table& table) {
    EntryFields fields;
    for (auto& entry : table.entries) {
        const auto field = named<EntryField>("field", entry.key, entry_fields);
        if (!field) return std::unexpected(placed(field.error(), entry.key_span));
        if (auto failure = read_entry_field(fields, *field, entry.value)) {
            return std::unexpected(std::move(*failure));
        }
    }
    return finish_entry(fields);
}

// The positional form: the elements give the fields in declared order; those past the last field
// are never read.
Result<Entry> read_positional_entry(toml::Array& array) {
    const std::size_t count = array.items.size();
    EntryFields fields;
    for (std::size_t i = 0; i < entry_fields.size(); ++i) {
        if (i >= count) {
            if (i < required_entry_fields) {
                return std::unexpected(error("invalid length " + std::to_string(count) +
                                             ", expected struct Entry with 10 elements"));
            }
            break;
        }
        if (auto failure = read_entry_field(fields, static_cast<EntryField>(i), array.items[i])) {
            return std::unexpected(std::move(*failure));
        }
    }
    return finish_entry(fields);
}

// An Entry from any value: a table, the positional array form, a date-time (refused for its one
// key, which names no field) or a scalar (refused as an invalid type).
Result<Entry> read_entry(toml::Value&& value) {
    Result<Entry> result = [&]() -> Result<Entry> {
        switch (value.type()) {
            case toml::Value::Type::Table: return read_entry_table(std::get<toml::Table>(value.data));
            case toml::Value::Type::Array: return read_positional_entry(std::get<toml::Array>(value.data));
            case toml::Value::Type::DateTime: return std::unexpected(unknown("field", datetime_key, entry_fields));
            case toml::Value::Type::String:
            case toml::Value::Type::Integer:
            case toml::Value::Type::Float:
            case toml::Value::Type::Boolean: break;
        }
        return std::unexpected(invalid_type(value, "struct Entry"));
    }();
    if (!result) return std::unexpected(placed(std::move(result.error()), value.span));
    return result;
}

// The `file` array: its elements in order, up to the first that fails. The elements of an array of
// tables may have been bound already, as it was read.
Result<std::vector<Entry>> read_file_list(toml::Value& value, FileEntrySink* bound) {
    auto* array = std::get_if<toml::Array>(&value.data);
    if (!array) return std::unexpected(placed(invalid_type(value, "a sequence"), value.span));
    if (bound && array->of_tables) {
        if (bound->error) return std::unexpected(placed(std::move(*bound->error), value.span));
        return std::move(bound->entries);
    }
    std::vector<Entry> entries;
    entries.reserve(array->items.size());
    for (auto& item : array->items) {
        auto entry = read_entry(std::move(item));
        if (!entry) return std::unexpected(placed(std::move(entry.error()), value.span));
        entries.push_back(std::move(*entry));
    }
    return entries;
}

Result<Manifest> visit_manifest(toml::Table&& table, FileEntrySink* bound) {
    Manifest manifest;
    for (auto& entry : table.entries) {
        const auto field = named<ManifestField>("field", entry.key, manifest_fields);
        if (!field) return std::unexpected(placed(field.error(), entry.key_span));
        switch (*field) {
            case ManifestField::File: {
                auto list = read_file_list(entry.value, bound);
                if (!list) return std::unexpected(std::move(list.error()));
                manifest.file = std::move(*list);
                break;
            }
        }
    }
    return manifest;
}

}  // namespace

std::expected<Manifest, DocumentError> visit_manifest_table(toml::Table&& table) {
    return visit_manifest(std::move(table), nullptr);
}

std::expected<Manifest, DocumentError> visit_manifest_table(toml::Table&& table, FileEntrySink&& file) {
    return visit_manifest(std::move(table), &file);
}

bool FileEntrySink::takes(std::string_view array_key) const {
    return array_key == manifest_fields[static_cast<std::size_t>(ManifestField::File)];
}

void FileEntrySink::take(toml::Value&& element) {
    if (error) return;
    auto entry = read_entry(std::move(element));
    if (entry) entries.push_back(std::move(*entry));
    else error = std::move(entry.error());
}

std::expected<Checks, DocumentError> visit_checks_table(toml::Table&& table) {
    Checks checks;
    for (auto& entry : table.entries) {
        const auto field = named<ChecksField>("field", entry.key, checks_fields);
        if (!field) return std::unexpected(placed(field.error(), entry.key_span));
        std::optional<DocumentError> failure;
        switch (*field) {
            case ChecksField::Correct: {
                auto list = read_text_list(entry.value);
                if (!list) failure = std::move(list.error());
                else checks.correct = std::move(*list);
                break;
            }
            case ChecksField::Incorrect: {
                auto list = read_text_list(entry.value);
                if (!list) failure = std::move(list.error());
                else checks.incorrect = std::move(*list);
                break;
            }
            case ChecksField::Hidden: {
                const auto hidden = read_bool(entry.value);
                if (!hidden) failure = hidden.error();
                else checks.hidden = *hidden;
                break;
            }
            case ChecksField::Reason: {
                auto reason = read_text(entry.value);
                if (!reason) failure = std::move(reason.error());
                else checks.reason = std::move(*reason);
                break;
            }
        }
        if (failure) return std::unexpected(std::move(*failure));
    }
    return checks;
}

}  // namespace lexora
