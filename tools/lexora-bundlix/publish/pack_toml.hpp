#pragma once
// The text of pack.toml.

#include <string>

#include "publish/pack_records.hpp"

namespace lexora {

// The root keys locale, name, licence, class, version, upstream (only when there is a link) and the
// one-line licence_texts array; then, after a blank line each, one [[source]] table per file with
// file, url, commit, sha256, licence and class ("source = []" in the root table when there is none).
// Every line ends with a line feed alone.
std::string serialize_pack_meta(const PackMeta& meta);

// One [[source]] table: its header line and six key lines.
void serialize_source_file(const SourceFile& source, std::string& out);

}  // namespace lexora
