#include "data/document_reader.hpp"

#include <string>
#include <utility>

#include "data/record_bindings.hpp"
#include "data/value_description.hpp"
#include "toml/parser.hpp"

namespace lexora {

namespace {

template <class Record, class Visit>
std::expected<Record, DocumentError> read_root(const toml::Value& root, std::string_view record_name,
                                               Visit visit) {
    const auto* table = root.table();
    if (!table) {
        // The reader always gives a table as the root; anything else is refused like a
        // record given in the wrong form.
        const auto description = describe_value(root);
        return std::unexpected(DocumentError{
            description ? "invalid type: " + *description + ", expected " + std::string(record_name)
                        : description.error(),
            root.span, std::nullopt});
    }
    auto record = visit(*table);
    if (!record && !record.error().span) record.error().span = root.span;
    return record;
}

template <class Record, class Read>
std::expected<Record, DocumentError> parse_document(std::string_view text, Read read) {
    auto root = toml::parse(text);
    if (!root) {
        return std::unexpected(
            DocumentError{std::move(root.error().message), root.error().span, std::string(text)});
    }
    auto record = read(*root);
    if (!record) record.error().source_text = std::string(text);
    return record;
}

}  // namespace

std::expected<Manifest, DocumentError> read_manifest(const toml::Value& root) {
    return read_root<Manifest>(root, "struct Manifest", visit_manifest_table);
}

std::expected<Checks, DocumentError> read_checks(const toml::Value& root) {
    return read_root<Checks>(root, "struct Checks", visit_checks_table);
}

std::expected<Manifest, DocumentError> parse_manifest(std::string_view text) {
    return parse_document<Manifest>(text, read_manifest);
}

std::expected<Checks, DocumentError> parse_checks(std::string_view text) {
    return parse_document<Checks>(text, read_checks);
}

}  // namespace lexora
