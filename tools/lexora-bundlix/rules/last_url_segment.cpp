/*
 * Returns a view of the URL after its last "/"; slash + 1 never passes the end, so a trailing "/"
 * gives an empty view.
 */
#include "rules/last_url_segment.hpp"

namespace lexora {

std::string_view last_url_segment(std::string_view url) {
    const std::size_t slash = url.rfind('/');
    return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

}  // namespace lexora
