#pragma once
// A parsed SPDX licence expression: its items in postfix order.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "spdx/license_list.hpp"

namespace lexora::spdx {

// An identifier of the SPDX License List; `or_later` is set when a "+" followed it.
struct ListLicense {
    const LicenseInfo* info;
    bool or_later = false;
};

// "LicenseRef-<id>", or "DocumentRef-<document>:LicenseRef-<id>".
struct LicenseRef {
    std::optional<std::string> document;
    std::string id;
};

// An identifier of the SPDX exceptions list.
struct ListException {
    std::string_view id;
};

// "AdditionRef-<id>", or "DocumentRef-<document>:AdditionRef-<id>".
struct AdditionRef {
    std::optional<std::string> document;
    std::string id;
};

using Licence = std::variant<ListLicense, LicenseRef>;
using Addition = std::variant<ListException, AdditionRef>;

// A licence, with the addition written after WITH when there is one.
struct Requirement {
    Licence licence;
    std::optional<Addition> addition;
};

enum class Operator { And, Or };

using Item = std::variant<Requirement, Operator>;

// Requirements stand in the order of the text; each operator follows its two operands.
struct Expression {
    std::vector<Item> items;
};

}  // namespace lexora::spdx
