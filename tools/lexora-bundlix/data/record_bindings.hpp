#pragma once
// The strict binding of TOML tables to Manifest, Entry and Checks. Keys are
// taken in ascending byte order; the first fault ends the binding with a
// DocumentError whose span points at the offending key or value (or, for a
// missing field, carries no span, so the caller places it at the table).

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/document_error.hpp"
#include "data/records.hpp"
#include "toml/parser.hpp"
#include "toml/value.hpp"

namespace lexora {

// Tables to records. The forms that take the tree as an rvalue move its texts
// into the records; the others bind a copy.
std::expected<Manifest, DocumentError> visit_manifest_table(toml::Table&& table);
std::expected<Manifest, DocumentError> visit_manifest_table(const toml::Table& table);
std::expected<Entry, DocumentError> visit_entry_table(toml::Table&& table);
std::expected<Entry, DocumentError> visit_entry_table(const toml::Table& table);
std::expected<Checks, DocumentError> visit_checks_table(toml::Table&& table);
std::expected<Checks, DocumentError> visit_checks_table(const toml::Table& table);

// Binds the elements of a `file` array of tables ([[file]] headers) while the document is read,
// each as soon as it is complete, so that the tree of the whole array is never held: the entries
// in order, up to the first element that fails.
class FileEntrySink final : public toml::ElementSink {
public:
    bool takes(std::string_view array_key) const override;
    void take(toml::Value&& element) override;

    std::vector<Entry> entries;
    std::optional<DocumentError> error;  // of the first element that failed; later ones are dropped
};

// As visit_manifest_table, with the elements of a `file` array of tables bound by the sink.
std::expected<Manifest, DocumentError> visit_manifest_table(toml::Table&& table, FileEntrySink&& file);

// The elements of the `file` array, in order, each by read_entry.
std::expected<std::vector<Entry>, DocumentError> read_entry_list(toml::Array&& array);
std::expected<std::vector<Entry>, DocumentError> read_entry_list(const toml::Array& array);

// An Entry from any value: a table, the positional array form, a date-time
// (refused as an unknown key) or a scalar (refused as an invalid type).
std::expected<Entry, DocumentError> read_entry(toml::Value&& value);
std::expected<Entry, DocumentError> read_entry(const toml::Value& value);

// The date-time form of read_entry: always the unknown-key error of
// "$__toml_private_datetime" (without a span).
DocumentError visit_entry_datetime(const toml::DateTime& datetime);

// The fields of the records, in declared order.
enum class ManifestField { File };
enum class EntryField { Locale, Kind, Url, Commit, Sha256, Size, Licence, Class, Name, Note };
enum class ChecksField { Correct, Incorrect, Hidden, Reason };

// A key to the field it names, or the unknown-key error (without a span).
std::expected<ManifestField, DocumentError> manifest_field_index(std::string_view key);
std::expected<EntryField, DocumentError> entry_field_index(std::string_view key);
std::expected<ChecksField, DocumentError> checks_field_index(std::string_view key);

// An enumeration text to its value, or the unknown-variant error (without a span).
std::expected<Kind, DocumentError> kind_from_name(std::string_view name);
std::expected<Class, DocumentError> class_from_name(std::string_view name);
std::expected<Class, DocumentError> class_from_owned_name(std::string name);

// The one-key table form of an enumeration ({ Excluded = {} }).
std::expected<Kind, DocumentError> read_kind_enum(const toml::Table& table);
std::expected<Class, DocumentError> read_class_enum(const toml::Table& table);

// The element at `index` of an array read as a Class, or nothing past the end.
std::expected<std::optional<Class>, DocumentError> read_class_element(const toml::Array& array,
                                                                      std::size_t index);

// The name of Entry in messages: "struct Entry".
std::string_view expect_entry();

}  // namespace lexora
