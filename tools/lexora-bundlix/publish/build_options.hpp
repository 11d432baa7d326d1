#pragma once
// What a release build is told: where to read and write, the release's names and which locales.

#include <string>
#include <vector>

namespace lexora {

struct BuildOptions {
    std::string cache_dir;
    std::string out_dir;
    std::string release;
    std::string version;
    std::string base_url;           // always ends in "/"
    std::vector<std::string> only;  // empty: every published locale
    bool download = true;           // whether files missing from the cache may be downloaded
};

}  // namespace lexora
