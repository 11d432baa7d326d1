#pragma once
// What the rules work out from texts that repeat across entries (licence expressions, locale
// tags), each distinct text once per run: a manifest names the same few over and over.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/records.hpp"
#include "rules/licence_expression.hpp"

namespace lexora {

class RuleMemo {
public:
    // As licence_class, licence_ids and check_locale_tag. A reference stays valid as long as the memo.
    const std::expected<Class, std::string>& class_of(std::string_view expression);
    const std::expected<IdSet, std::string>& ids_of(std::string_view expression);
    const std::optional<std::string>& locale_tag_message(std::string_view locale);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    template <class T>
    using Map = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

    Map<std::expected<Class, std::string>> classes_;
    Map<std::expected<IdSet, std::string>> ids_;
    Map<std::optional<std::string>> locale_tags_;
};

}  // namespace lexora
