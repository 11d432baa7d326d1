#pragma once
// Loads the language-data tree: manifest.toml, then checks/, then licences/.
// The first failure ends the load and is its message.

#include <expected>
#include <map>
#include <string>

#include "data/records.hpp"

namespace lexora {

// The workspace root joined with "language-data"; the root is kept as given, ".." steps and all.
std::string data_root(const std::string& workspace_root);

// The whole tree below data_root(workspace_root).
std::expected<LanguageData, std::string> load_language_data(const std::string& workspace_root);

// Every <locale>.toml file of the directory, keyed by its stem.
std::expected<std::map<std::string, Checks>, std::string> read_checks_dir(const std::string& dir);

// Every <SPDX id>.txt file of the directory, keyed by its stem; the bytes as read.
std::expected<std::map<std::string, std::string>, std::string> read_licence_texts(const std::string& dir);

}  // namespace lexora
