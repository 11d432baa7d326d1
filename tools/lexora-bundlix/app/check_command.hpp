#pragma once
// The `check` command.

#include <expected>
#include <string>

#include "data/records.hpp"

namespace lexora {

// Runs every check rule. With no finding, prints "{entries} entries, {locales} locales: ok"; otherwise
// returns the lines joined with a newline as the error, printing nothing.
std::expected<void, std::string> check_command(const LanguageData& data);

}  // namespace lexora
