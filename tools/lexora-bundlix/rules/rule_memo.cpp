/*
 * Caches the results of licence_class, licence_ids and check_locale_tag per distinct input text,
 * so a text that repeats across entries is worked out once for each memo.
 */
#include "rules/rule_memo.hpp"

#include "rules/locale_tag.hpp"

namespace lexora {

namespace {

// Lookup goes by string_view through the transparent hash, so a hit builds no string. A miss
// copies the text as the key and stores compute's result. The returned references stay valid after
// later inserts, since unordered_map never moves its elements on rehash.
template <class Map, class Compute>
const typename Map::mapped_type& remembered(Map& map, std::string_view text, Compute compute) {
    if (const auto it = map.find(text); it != map.end()) return it->second;
    return map.emplace(std::string(text), compute(text)).first->second;
}

}  // namespace

const std::expected<Class, std::string>& RuleMemo::class_of(std::string_view expression) {
    return remembered(classes_, expression, licence_class);
}

const std::expected<IdSet, std::string>& RuleMemo::ids_of(std::string_view expression) {
    return remembered(ids_, expression, licence_ids);
}

const std::optional<std::string>& RuleMemo::locale_tag_message(std::string_view locale) {
    return remembered(locale_tags_, locale, check_locale_tag);
}

}  // namespace lexora
