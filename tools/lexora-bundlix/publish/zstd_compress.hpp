#pragma once
// Compressing a whole archive into one Zstandard frame.

#include <expected>
#include <string>
#include <string_view>

namespace lexora {

// One frame at compression level 19, made by the streaming compressor on this thread: the input's
// size is never told, so the frame header holds no content size, and the frame carries no checksum.
// A failure gives zstd's text for its error.
std::expected<std::string, std::string> zstd_compress(std::string_view input);

}  // namespace lexora
