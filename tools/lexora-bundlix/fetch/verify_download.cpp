#include "fetch/verify_download.hpp"

#include "fetch/sha256_hex.hpp"

namespace lexora {

std::optional<std::string> verify_download(const Entry& entry, std::string_view bytes) {
    if (bytes.size() != entry.size) {
        return entry.url + ": " + std::to_string(bytes.size()) + " bytes, manifest says " + std::to_string(entry.size);
    }
    // Compared byte for byte: a digest in upper case or with blanks around it never matches.
    if (std::string digest = sha256_hex(bytes); digest != entry.sha256) {
        return entry.url + ": sha256 " + digest + ", manifest says " + entry.sha256;
    }
    return std::nullopt;
}

}  // namespace lexora
