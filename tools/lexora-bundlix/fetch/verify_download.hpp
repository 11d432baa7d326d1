#pragma once
// Whether bytes are exactly the file a manifest entry pins.

#include <optional>
#include <string>
#include <string_view>

#include "data/records.hpp"

namespace lexora {

// Nothing when the bytes have the entry's size and digest; otherwise the mismatch, size first:
// "{url}: {n} bytes, manifest says {size}" or "{url}: sha256 {digest}, manifest says {sha256}".
std::optional<std::string> verify_download(const Entry& entry, std::string_view bytes);

}  // namespace lexora
