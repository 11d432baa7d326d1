#pragma once

#include <string_view>

namespace lexora {

// Where the project's code-hosting service publishes each release's files, in
// a directory named after the release.
inline constexpr std::string_view release_download_prefix =
    "https://github.com/lexora-project/lexora/releases/download/";

// The eight-line usage text, without a newline after the last line.
inline constexpr std::string_view usage_text =
    "usage:\n"
    "  lexora-bundlix check\n"
    "  lexora-bundlix fetch [--cache DIR]\n"
    "  lexora-bundlix build --out DIR --release NAME --version SHA [--base-url URL]\n"
    "                       [--only nl,fr,pl] [--cache DIR] [--no-download]\n"
    "\n"
    "--base-url defaults to https://github.com/lexora-project/lexora/releases/download/<release>/;\n"
    "--cache to $ZINTO_I18N_CACHE, else target/language-data-cache.";

}  // namespace lexora
