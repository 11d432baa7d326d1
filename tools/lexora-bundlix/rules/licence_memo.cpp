/*
 * Caches licence_class and licence_ids results per expression text, failures included.
 */
#include "rules/licence_memo.hpp"

namespace lexora {

namespace {

template <class Map, class Compute>
const typename Map::mapped_type& remembered(Map& map, std::string_view expression, Compute compute) {
    // Lookup by string_view needs no key copy; only a miss copies the text. unordered_map keeps
    // elements in place on rehash, so returned references survive later inserts.
    if (const auto it = map.find(expression); it != map.end()) return it->second;
    return map.emplace(std::string(expression), compute(expression)).first->second;
}

}  // namespace

const std::expected<Class, std::string>& LicenceMemo::class_of(std::string_view expression) {
    return remembered(classes_, expression, licence_class);
}

const std::expected<IdSet, std::string>& LicenceMemo::ids_of(std::string_view expression) {
    return remembered(ids_, expression, licence_ids);
}

}  // namespace lexora
