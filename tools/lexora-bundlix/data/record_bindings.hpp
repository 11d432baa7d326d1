#pragma once
// The strict binding of TOML tables to Manifest and Checks. Keys are taken in
// ascending byte order; the first fault ends the binding with a DocumentError
// whose span points at the offending key or value (or, for a missing field,
// carries no span, so the caller places it at the table).

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "data/document_error.hpp"
#include "data/records.hpp"
#include "toml/parser.hpp"
#include "toml/value.hpp"

namespace lexora {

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

// Tables to records, the texts moved out of the tree into the records.
std::expected<Manifest, DocumentError> visit_manifest_table(toml::Table&& table);
std::expected<Checks, DocumentError> visit_checks_table(toml::Table&& table);

// As visit_manifest_table, with the elements of a `file` array of tables bound by the sink.
std::expected<Manifest, DocumentError> visit_manifest_table(toml::Table&& table, FileEntrySink&& file);

}  // namespace lexora
