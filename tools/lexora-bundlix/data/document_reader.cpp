#include "data/document_reader.hpp"

#include <string>
#include <utility>

#include "data/record_bindings.hpp"
#include "data/value_description.hpp"
#include "toml/parser.hpp"

namespace lexora {

namespace {

template <class Record, class Visit>
std::expected<Record, DocumentError> read_root(toml::Value&& root, std::string_view record_name, Visit visit) {
    auto* table = std::get_if<toml::Table>(&root.data);
    if (!table) {
        // The reader always gives a table as the root; anything else is refused like a
        // record given in the wrong form.
        const auto description = describe_value(root);
        return std::unexpected(DocumentError{
            description ? "invalid type: " + *description + ", expected " + std::string(record_name)
                        : description.error(),
            root.span, std::nullopt});
    }
    auto record = visit(std::move(*table));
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
    auto record = read(std::move(*root));
    if (!record) record.error().source_text = std::string(text);
    return record;
}

}  // namespace

std::expected<Manifest, DocumentError> read_manifest(toml::Value&& root) {
    return read_root<Manifest>(std::move(root), "struct Manifest",
                               [](toml::Table&& table) { return visit_manifest_table(std::move(table)); });
}

std::expected<Manifest, DocumentError> read_manifest(const toml::Value& root) {
    return read_manifest(toml::Value(root));
}

std::expected<Checks, DocumentError> read_checks(toml::Value&& root) {
    return read_root<Checks>(std::move(root), "struct Checks",
                             [](toml::Table&& table) { return visit_checks_table(std::move(table)); });
}

std::expected<Checks, DocumentError> read_checks(const toml::Value& root) { return read_checks(toml::Value(root)); }

std::expected<Manifest, DocumentError> parse_manifest(std::string_view text) {
    return parse_document<Manifest>(text, [](toml::Value&& root) { return read_manifest(std::move(root)); });
}

std::expected<Checks, DocumentError> parse_checks(std::string_view text) {
    return parse_document<Checks>(text, [](toml::Value&& root) { return read_checks(std::move(root)); });
}

}  // namespace lexora
