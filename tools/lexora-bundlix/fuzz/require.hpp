#pragma once
// The property checks of the fuzz targets. A property that fails prints which one and aborts, which
// libFuzzer and the replay tests both report as a finding.

#include <cstdio>
#include <cstdlib>

namespace lexora::fuzz {

inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
}

}  // namespace lexora::fuzz
