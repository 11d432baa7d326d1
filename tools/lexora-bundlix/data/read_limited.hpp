#pragma once
// The bounded whole-file reader, for licence texts and download-cache files.

#include <cstddef>
#include <expected>
#include <string>

namespace lexora {

// The largest file the tool reads this way, the largest body it downloads and
// the largest size a manifest entry may state: 64 MiB.
inline constexpr std::size_t size_bound = 67'108'864;

// The file's bytes (any bytes, not only text). A file larger than size_bound
// gives "{path}: larger than 67108864 bytes" after reading one byte past the
// bound, never more; a failure to open or read gives the system's error text
// alone, without the path (for a named pipe or a device, "not a regular file").
std::expected<std::string, std::string> read_limited(const std::string& path);

}  // namespace lexora
