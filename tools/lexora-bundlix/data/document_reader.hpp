#pragma once
// Reads the text of manifest.toml or of a checks/<locale>.toml file into its
// record: the TOML reader parses the whole text, then the root table is bound.

#include <expected>
#include <string_view>

#include "data/document_error.hpp"
#include "data/records.hpp"
#include "toml/value.hpp"

namespace lexora {

// A parsed manifest (its root table, with its span) to its record, bound from a copy of the whole
// tree, where parse_manifest binds the [[file]] tables as it reads them. An error without a place
// gets the root table's span.
std::expected<Manifest, DocumentError> read_manifest(const toml::Value& root);

// A whole document to a record; an error carries the text as its source_text.
std::expected<Manifest, DocumentError> parse_manifest(std::string_view text);
std::expected<Checks, DocumentError> parse_checks(std::string_view text);

}  // namespace lexora
