#include "data/document_reader.hpp"

#include <algorithm>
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

template <class Record, class Parse, class Read>
std::expected<Record, DocumentError> parse_document(std::string_view text, Parse parse, Read read) {
    auto root = parse(text);
    if (!root) {
        return std::unexpected(
            DocumentError{std::move(root.error().message), root.error().span, std::string(text)});
    }
    auto record = read(std::move(*root));
    if (!record) record.error().source_text = std::string(text);
    return record;
}

}  // namespace

std::expected<Manifest, DocumentError> read_manifest(const toml::Value& root) {
    return read_root<Manifest>(toml::Value(root), "struct Manifest",
                               [](toml::Table&& table) { return visit_manifest_table(std::move(table)); });
}

std::expected<Manifest, DocumentError> parse_manifest(std::string_view text) {
    // The [[file]] tables are bound as they are read: the tree of the whole manifest is never held.
    // Room for as many entries as "[[file]]" is written, but never more than one per 64 bytes of text
    // (no entry is that short), so that the list does not grow by copying.
    FileEntrySink file;
    std::size_t headers = 0;
    for (std::size_t at = text.find("[[file]]"); at != std::string_view::npos; at = text.find("[[file]]", at + 8)) {
        ++headers;
    }
    file.entries.reserve(std::min(headers, text.size() / 64));
    return parse_document<Manifest>(
        text, [&file](std::string_view whole) { return toml::parse(whole, file); },
        [&file](toml::Value&& root) {
            return read_root<Manifest>(std::move(root), "struct Manifest", [&file](toml::Table&& table) {
                return visit_manifest_table(std::move(table), std::move(file));
            });
        });
}

std::expected<Checks, DocumentError> parse_checks(std::string_view text) {
    return parse_document<Checks>(
        text, [](std::string_view whole) { return toml::parse(whole); },
        [](toml::Value&& root) {
            return read_root<Checks>(std::move(root), "struct Checks",
                                     [](toml::Table&& table) { return visit_checks_table(std::move(table)); });
        });
}

}  // namespace lexora
