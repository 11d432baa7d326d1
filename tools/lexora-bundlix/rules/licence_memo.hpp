#pragma once
// The class and ids of licence expressions, each distinct expression worked out once: a manifest
// names the same few expressions over and over.

#include <expected>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/records.hpp"
#include "rules/licence_expression.hpp"

namespace lexora {

class LicenceMemo {
public:
    // As licence_class and licence_ids. A reference stays valid as long as the memo.
    const std::expected<Class, std::string>& class_of(std::string_view expression);
    const std::expected<IdSet, std::string>& ids_of(std::string_view expression);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    template <class T>
    using Map = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

    Map<std::expected<Class, std::string>> classes_;
    Map<std::expected<IdSet, std::string>> ids_;
};

}  // namespace lexora
