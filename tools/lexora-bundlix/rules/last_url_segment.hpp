#pragma once
// The last segment of an entry's URL: the text after its last "/" (empty when the URL ends in "/", the
// whole URL when it holds no "/").

#include <string_view>

namespace lexora {

std::string_view last_url_segment(std::string_view url);

}  // namespace lexora
