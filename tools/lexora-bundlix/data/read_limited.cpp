#include "data/read_limited.hpp"

#include "os/file_system.hpp"
#include "text/utf8.hpp"

namespace lexora {

std::expected<std::string, std::string> read_limited(const std::string& path) {
    // One byte past the bound is enough to tell that the file is too large.
    auto bytes = os::read_at_most(path, size_bound + 1);
    if (bytes && bytes->size() > size_bound) {
        return std::unexpected(text::lossy(path) + ": larger than " + std::to_string(size_bound) + " bytes");
    }
    return bytes;
}

}  // namespace lexora
