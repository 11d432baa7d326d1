#pragma once
// The reading error of one TOML document.

#include <optional>
#include <string>

#include "toml/value.hpp"

namespace lexora {

struct DocumentError {
    std::string message;
    std::optional<toml::Span> span;
    std::optional<std::string> source_text;
};

}  // namespace lexora
