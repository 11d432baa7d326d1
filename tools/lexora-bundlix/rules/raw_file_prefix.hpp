#pragma once
// The raw-file host of the code-hosting service that the upstream files live on. Every pinned upstream
// URL begins with it: https://raw.githubusercontent.com/<owner>/<repo>/<commit>/<path>.

#include <string_view>

namespace lexora {

inline constexpr std::string_view raw_file_prefix = "https://raw.githubusercontent.com/";

}  // namespace lexora
